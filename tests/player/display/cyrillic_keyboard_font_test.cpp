// Every Cyrillic letter of the keyboard layer: the byte a key types, what the
// shipped font shows for it, and that the judge folds it to its capital
// (NOCAP) and its accented forms to it (NOACC) as the screen shows them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/machine/screen_font.h"
#include "lesson/match_answer.h"
#include "lesson/pools.h"
#include "player/exercise/answer_editor.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::testing {
namespace {

using player::Edition;

constexpr std::uint16_t defaults = 0xA3BD;
constexpr std::uint16_t no_cap = defaults & ~player::judging_bit_cap;
constexpr std::uint16_t no_cap_acc = no_cap & ~player::judging_bit_acc;

std::shared_ptr<const machine::ScreenFont> shipped_font() {
    std::ifstream in(TARVO_SOURCE_DIR "/player/cyrillic.vga", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return machine::parse_screen_font(text.str());
}

// The layer is phonetic: each Latin key types the Russian letter that sounds
// like it; Q, W, X, Y and the signs take the letters left over.
struct KeyLetter {
    char key;
    const char* letter;
};
constexpr KeyLetter layer_letters[] = {
    {'A', "А"},  {'B', "Б"}, {'C', "Ц"}, {'D', "Д"}, {'E', "Е"}, {'F', "Ф"}, {'G', "Г"}, {'H', "Х"},
    {'I', "И"},  {'J', "Й"}, {'K', "К"}, {'L', "Л"}, {'M', "М"}, {'N', "Н"}, {'O', "О"}, {'P', "П"},
    {'Q', "Я"},  {'R', "Р"}, {'S', "С"}, {'T', "Т"}, {'U', "У"}, {'V', "В"}, {'W', "Ш"}, {'X', "Ж"},
    {'Y', "Ы"},  {'Z', "З"}, {'a', "а"}, {'b', "б"}, {'c', "ц"}, {'d', "д"}, {'e', "е"}, {'f', "ф"},
    {'g', "г"},  {'h', "х"}, {'i', "и"}, {'j', "й"}, {'k', "к"}, {'l', "л"}, {'m', "м"}, {'n', "н"},
    {'o', "о"},  {'p', "п"}, {'q', "я"}, {'r', "р"}, {'s', "с"}, {'t', "т"}, {'u', "у"}, {'v', "в"},
    {'w', "ш"},  {'x', "ж"}, {'y', "ы"}, {'z', "з"}, {'`', "ч"}, {'~', "Ч"}, {'=', "ю"}, {'+', "Ю"},
    {'\\', "э"}, {'|', "Э"}, {'[', "щ"}, {'{', "Щ"}, {']', "ь"}, {'}', "ъ"},
};

// The other case of a Cyrillic letter (UTF-8 of U+0410..U+044F, Ё and ё).
std::string other_case(const std::string& letter) {
    if (letter == "Ё") return "ё";
    if (letter == "ё") return "Ё";
    char32_t c = static_cast<char32_t>((letter[0] & 0x1F) << 6 | (letter[1] & 0x3F));
    char32_t other = c < 0x430 ? c + 0x20 : c - 0x20;
    std::string out;
    out += static_cast<char>(0xC0 | other >> 6);
    out += static_cast<char>(0x80 | (other & 0x3F));
    return out;
}

bool is_capital(const std::string& letter) {
    char32_t c = static_cast<char32_t>((letter[0] & 0x1F) << 6 | (letter[1] & 0x3F));
    return letter == "Ё" || c < 0x430;
}

int byte_showing(const machine::ScreenFont& font, const std::string& glyph) {
    for (int byte = 0; byte < 256; ++byte) {
        if (font.glyph_text[byte] == glyph) return byte;
    }
    return -1;
}

int judge(int pattern, int answer, std::uint16_t options) {
    player::pool_release_all();
    return player::match_answer(std::string(1, static_cast<char>(pattern)),
                                std::string(1, static_cast<char>(answer)),
                                player::judging_options(options, Edition::russian));
}

TEST(CyrillicKeyboardFontTest, EveryLetterOfTheLayerShowsAndFoldsAsItsGlyph) {
    auto font = shipped_font();
    ASSERT_TRUE(font);
    for (KeyLetter row : layer_letters) {
        unsigned char key_char = static_cast<unsigned char>(row.key);
        machine::KeyWord typed = player::cyrillic_key(key_for_character(key_char));
        int byte = machine::key_character(typed);
        ASSERT_GE(byte, 0x80) << row.key;
        EXPECT_EQ(font->glyph_text[byte], row.letter) << row.key;

        // The same letter in the other case sits where the font shows it, and
        // NOCAP (but not CAP) lets the capital match the small letter.
        int other = byte_showing(*font, other_case(row.letter));
        ASSERT_GE(other, 0x80) << row.key;
        int capital = is_capital(row.letter) ? byte : other;
        int small = is_capital(row.letter) ? other : byte;
        EXPECT_EQ(judge(small, capital, no_cap), 1) << row.key;
        EXPECT_EQ(judge(capital, small, no_cap), 1) << row.key;
        EXPECT_EQ(judge(small, capital, defaults), 0) << row.key;
    }
}

// The built-in composition on F1 (base byte to accented byte) and what the
// font shows for each accented letter: the small letter with the stress mark
// over it, and е with diaeresis for the stressed е composed once more.
TEST(CyrillicKeyboardFontTest, EveryComposedLetterShowsItsBaseAndFoldsToIt) {
    struct Composition {
        int base;
        int composed;
        const char* shown;
    };
    const Composition compositions[] = {
        {0x80, 0xF1, "а\u0301"}, {0x84, 0xF2, "е\u0301"}, {0x88, 0xF3, "и\u0301"},
        {0x8D, 0xF8, "я\u0301"}, {0x8E, 0xF4, "о\u0301"}, {0x93, 0xF5, "у\u0301"},
        {0xE9, 0xF7, "э\u0301"}, {0x98, 0xF1, "а\u0301"}, {0x9C, 0xF2, "е\u0301"},
        {0xA0, 0xF3, "и\u0301"}, {0xA5, 0xF8, "я\u0301"}, {0xA6, 0xF4, "о\u0301"},
        {0xAC, 0xF5, "у\u0301"}, {0xEA, 0xF7, "э\u0301"}, {0xE5, 0xF6, "ы\u0301"},
        {0xF2, 0xE8, "ё"},       {0x85, 0xF9, "ю\u0301"}, {0x9D, 0xF9, "ю\u0301"},
    };
    auto font = shipped_font();
    ASSERT_TRUE(font);
    for (const Composition& c : compositions) {
        EXPECT_EQ(font->glyph_text[c.composed], c.shown) << c.base;
        // NOACC with NOCAP: the accented letter matches the letter it was made from.
        EXPECT_EQ(judge(c.base, c.composed, no_cap_acc), 1) << c.base;
        EXPECT_EQ(judge(c.composed, c.base, no_cap_acc), 1) << c.base;
        EXPECT_EQ(judge(c.base, c.composed, no_cap), 0) << c.base;
    }
    // The capital Ё is Е with diaeresis and folds to its base Е.
    EXPECT_EQ(font->glyph_text[0xE7], "Ё");
    EXPECT_EQ(judge(0x84, 0xE7, no_cap_acc), 1);
    EXPECT_EQ(judge(0xE8, 0xE7, no_cap), 1);
}

}  // namespace
}  // namespace tarvo::testing
