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
struct SetMembers {
    std::bitset<256> members;
    PatternText::Position last = PatternText::end;
};

SetMembers set_members(const PatternText& text, PatternText::Position open);

}  // namespace tarvo::player
