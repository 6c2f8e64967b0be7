#pragma once
// The character classes the judge compares by: blanks, punctuation, the
// capital-to-small table and the accented letters with their base letters.
// The general edition's classes are those of code page 437, the Russian
// edition's those of its Cyrillic screen font.

#include <array>

#include "lesson/edition.h"

namespace tarvo::player {

struct CharacterClasses {
    std::array<bool, 256> blank{};
    std::array<bool, 256> punctuation{};
    // Capitals folded to their small letters; every other byte maps to itself.
    std::array<unsigned char, 256> small_letter{};
    // Accented letters mapped to their base letters; every other byte to itself.
    std::array<unsigned char, 256> base_letter{};

    bool is_blank(unsigned char c) const { return blank[c]; }
    bool is_punctuation(unsigned char c) const { return punctuation[c]; }
    unsigned char fold(unsigned char c) const { return small_letter[c]; }
    unsigned char base(unsigned char c) const { return base_letter[c]; }
};

const CharacterClasses& character_classes(Edition edition);

// Blanks are the same in both editions: space and the control characters 9 to 13.
constexpr bool is_blank_character(unsigned char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

}  // namespace tarvo::player
