#pragma once
// The alignment behind the spell-check feedback: a weighted edit distance
// with swaps of neighbouring letters between the expected word and the
// student's word.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::player {

// Operation letters, one per step from the start of both words to their end.
inline constexpr char spell_same = '.';         // the same letter
inline constexpr char spell_substituted = 'S';  // a wrong letter
inline constexpr char spell_missing = 'I';      // a letter of the expected word left out
inline constexpr char spell_extra = 'D';        // a letter the expected word does not have
inline constexpr char spell_swapped = 'T';      // two neighbouring letters swapped

// The operations that turn `expected` into `student`, first to last; none
// when the words are too far apart (a cost above the expected word's length
// plus 3) or the trace would need more than max(n, m) + 1 letters.
std::optional<std::string> align_words(std::string_view expected, std::string_view student);

}  // namespace tarvo::player
