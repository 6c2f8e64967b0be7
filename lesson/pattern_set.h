#pragma once
// A character set of an answer pattern, `[` ... `]`: one answer character out
// of its members and ranges, compared exactly.

#include <bitset>

#include "lesson/pattern_text.h"

namespace tarvo::player {

struct SetScan {
    bool matched = false;
    // The closing `]`, or the end of the text for a set that is never closed
    // (such a set takes any character and the rest of the text with it).
    PatternText::Position last = PatternText::end;
};

// `open` stands on the `[`.
SetScan scan_set(const PatternText& text, PatternText::Position open, unsigned char character);

// Every character the set takes, found in one walk: the same answers as
// scan_set for each character.
template <typename Position>
struct SetOf {
    std::bitset<256> members;
    Position last;
};
using SetMembers = SetOf<PatternText::Position>;

SetMembers set_members(const PatternText& text, PatternText::Position open);

// The characters after `previous` up to and including `last` made members,
// a word at a time.
inline void add_range(std::bitset<256>& members, unsigned char previous, unsigned char last) {
    if (previous >= last) return;
    std::bitset<256> range;
    range.set();
    range >>= 255 - last;
    range >>= previous + 1;
    range <<= previous + 1;
    members |= range;
}

// The walk of scan_set, with each member and range put into the table, for
// any text of chained positions.
template <typename Text>
SetOf<typename Text::Position> members_of_set(Text& text, typename Text::Position open) {
    SetOf<typename Text::Position> set{{}, Text::end};
    typename Text::Position position = text.next(open);
    if (text.at(position) == '-') set.members.set('-');
    unsigned char previous = '[';
    while (position != Text::end) {
        unsigned char c = text.at(position);
        if (c == ']') {
            set.last = position;
            return set;
        }
        if (c == '\\' && previous != '\\') {
            position = text.next(position);
            if (position == Text::end) break;
            c = text.at(position);
            set.members.set(c);
        } else if (c == '-' && previous != '\\') {
            unsigned char after = text.at(text.next(position));
            for (int member = previous + 1; member <= after; ++member) set.members.set(member);
        } else {
            set.members.set(c);
        }
        previous = c;
        position = text.next(position);
    }
    set.members.set();
    set.last = Text::end;
    return set;
}

}  // namespace tarvo::player
