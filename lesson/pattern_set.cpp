#include "lesson/pattern_set.h"

namespace tarvo::player {

// The walk knows the raw character before the current one: a backslash after
// a backslash is a member, not an escape, and a range runs from the character
// before the `-` (exclusive) to the one after it (inclusive).
SetScan scan_set(const PatternText& text, PatternText::Position open, unsigned char character) {
    SetScan scan;
    PatternText::Position position = text.next(open);
    if (text.at(position) == '-' && character == '-') scan.matched = true;
    unsigned char previous = '[';
    while (position != PatternText::end) {
        unsigned char c = text.at(position);
        if (c == ']') {
            scan.last = position;
            return scan;
        }
        if (c == '\\' && previous != '\\') {
            position = text.next(position);
            if (position == PatternText::end) break;
            c = text.at(position);
            if (c == character) scan.matched = true;
        } else if (c == '-' && previous != '\\') {
            unsigned char after = text.at(text.next(position));
            if (character > previous && character <= after) scan.matched = true;
        } else if (c == character) {
            scan.matched = true;
        }
        previous = c;
        position = text.next(position);
    }
    scan.matched = true;
    scan.last = PatternText::end;
    return scan;
}

SetMembers set_members(const PatternText& text, PatternText::Position open) {
    return members_of_set(text, open);
}

}  // namespace tarvo::player
