/*
 * Checks the Cyrillic character set in both directions, from byte to glyph and from glyph to byte.
 * The letters are not stored in one alphabetical run, so the expected bytes are spelled out here
 * and compared with Unicode characters.
 */
#include <gtest/gtest.h>

#include "common/machine/charset.h"

namespace tarvo::machine {
namespace {

constexpr CharacterSet cyrillic = CharacterSet::cyrillic;

// In Unicode the small letters А to Я lie 0x20 above their capitals; Ё stands outside that run and
// needs its own case. Other characters come back unchanged.
char32_t small_letter_of(char32_t capital) {
    if (capital >= U'А' && capital <= U'Я') return capital + 0x20;
    if (capital == U'Ё') return U'ё';
    return capital;
}

TEST(CyrillicFontTest, LettersSitWhereTheKeyboardLayerPutsThem) {
    struct Row {
        std::uint8_t byte;
        char32_t glyph;
    };
    // Latin key A gives 80, a 98, Q 8D, W 97, Y E4, backslash EA, ] AA, } E6.
    for (Row row :
         {Row{0x80, U'А'}, Row{0x98, U'а'}, Row{0x8D, U'Я'}, Row{0x97, U'Ш'}, Row{0xE4, U'Ы'},
          Row{0xEA, U'э'}, Row{0xAA, U'ь'}, Row{0xE6, U'ъ'}, Row{0xE7, U'Ё'}, Row{0xE8, U'ё'},
          Row{0xB3, U'│'}, Row{0xC9, U'╔'}, Row{0x41, U'A'}, Row{0xFB, U'č'}}) {
        // The byte is widened to int so that a failure prints its number and not a character.
        EXPECT_EQ(glyph_for_byte(row.byte, cyrillic), row.glyph) << int{row.byte};
    }
}

// The letter-case table of the Russian judging: each capital's small letter.
TEST(CyrillicFontTest, TheCaseTablePairsEachCapitalWithItsSmallLetter) {
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i <= 0x11; ++i) pairs.emplace_back(0x80 + i, 0x98 + i);
    // The second run of small letters starts at AB and not AA, because AA holds the soft sign,
    // paired with EF below. The runs give 18 and 6 pairs, and with the 7 neighbours and 2 single
    // pairs that makes the 33 letters.
    for (int i = 0; i <= 0x05; ++i) pairs.emplace_back(0x92 + i, 0xAB + i);
    for (int capital : {0xE0, 0xE2, 0xE4, 0xE7, 0xE9, 0xEB, 0xED}) {
        pairs.emplace_back(capital, capital + 1);
    }
    pairs.emplace_back(0xEF, 0xAA);
    pairs.emplace_back(0xF0, 0xE6);
    for (auto [capital, small] : pairs) {
        char32_t capital_glyph = glyph_for_byte(static_cast<std::uint8_t>(capital), cyrillic);
        // Without this check, two bytes that share a glyph with no case would pass the comparison
        // below.
        EXPECT_TRUE(capital_glyph >= U'Ё' && capital_glyph <= U'Я') << capital;
        EXPECT_EQ(small_letter_of(capital_glyph),
                  glyph_for_byte(static_cast<std::uint8_t>(small), cyrillic))
            << capital;
    }
}

TEST(CyrillicFontTest, StressedVowelsAreTheirBaseLettersWithAnAcute) {
    // F1..F9 and their base letters, from the accent table.
    const int bases[] = {0x98, 0x9C, 0xA0, 0xA6, 0xAC, 0xE5, 0xEA, 0xA5, 0x9D};
    for (int i = 0; i < 9; ++i) {
        std::string expected, shown;
        append_glyph_utf8(expected, static_cast<std::uint8_t>(bases[i]), cyrillic);
        // The accent is a combining character, so it follows the base letter in the text.
        expected += "\u0301";
        append_glyph_utf8(shown, static_cast<std::uint8_t>(0xF1 + i), cyrillic);
        EXPECT_EQ(shown, expected) << 0xF1 + i;
    }
}

TEST(CyrillicFontTest, TypedLettersFindTheirBytes) {
    EXPECT_EQ(byte_for_glyph(U'я', cyrillic), 0xA5);
    EXPECT_EQ(byte_for_glyph(U'Ж', cyrillic), 0x96);
    EXPECT_EQ(byte_for_glyph(U'е', cyrillic), 0x9C);  // the plain letter, not the stressed one
    EXPECT_EQ(byte_for_glyph(U'é', cyrillic), std::nullopt);
    // The same byte stands for a capital letter in the Cyrillic set, so the lookup depends on the
    // set it is given.
    EXPECT_EQ(byte_for_glyph(U'é', CharacterSet::cp437), 0x82);
}

}  // namespace
}  // namespace tarvo::machine
