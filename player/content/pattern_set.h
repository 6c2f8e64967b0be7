#pragma once
// A character set of an answer pattern, `[` ... `]`: one answer character out
// of its members and ranges, compared exactly.

#include "player/content/pattern_text.h"

namespace tarvo::player {

struct SetScan {
    bool matched = false;
    // The closing `]`, or the end of the text for a set that is never closed
    // (such a set takes any character and the rest of the text with it).
    PatternText::Position last = PatternText::end;
};

// `open` stands on the `[`.
SetScan scan_set(const PatternText& text, PatternText::Position open, unsigned char character);

}  // namespace tarvo::player
