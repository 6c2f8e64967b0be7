/*
 * Checks the text format of screen fonts, the two shipped fonts, and the renderer's use of a font.
 * Most tests build a complete 256-byte font with font_file, alter one detail and pass the text to
 * parse_screen_font, which gives either a font or nothing. The shipped files take the same way
 * through the parser and are then compared with the Cyrillic character set or put into a
 * VideoState for the renderer.
 */
#include "common/machine/screen_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/host/terminal_renderer.h"
#include "common/machine/charset.h"

namespace tarvo::machine {
namespace {

// A font file with every byte shown as code page 437, then `changes` lines
// (later lines of the same byte are not allowed, so the changes replace).
std::string font_file(const std::string& changes, int skip_byte = -1) {
    std::string text = "TARVO screen font\r\n; a remark\r\n\r\n";
    text += changes;
    for (int byte = 0; byte < 256; ++byte) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        // A byte that already has a line in changes gets no default line, as a byte given twice is
        // refused. The search wants two digits and a space at the start of a line, so "041 U+0041"
        // does not count as byte 41 and its test passes skip_byte as well.
        if (byte == skip_byte || changes.find(std::string(hex) + " ") == 0 ||
            changes.find("\n" + std::string(hex) + " ") != std::string::npos) {
            continue;
        }
        char line[32];
        std::snprintf(line, sizeof line, "%s U+%04X\r\n", hex,
                      static_cast<unsigned>(
                          glyph_for_byte(static_cast<std::uint8_t>(byte), CharacterSet::cp437)));
        text += line;
    }
    return text;
}

std::string shipped(const char* name) {
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/player/" + name, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, which the parser refuses, so the
    // caller's assertion names the font.
    text << in.rdbuf();
    return text.str();
}

TEST(ScreenFontTest, AFontFileSaysWhatEachByteShows) {
    // The two changed lines also try a remark after the glyph, a small u, a letter with a
    // combining mark, and plain LF among CRLF lines.
    auto font = parse_screen_font(font_file("80 U+0416 ; Zhe\n41 u+0430 U+0301\n"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyph_text[0x80], "Ж");
    EXPECT_EQ(font->glyph_text[0x41], "а\u0301");
    EXPECT_EQ(font->glyph_text[0xB3], "│");
    EXPECT_EQ(font->glyph_text[0x00], " ");
}

TEST(ScreenFontTest, WhatIsNotAFontFileIsRefused) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The first line is 19 characters with its CRLF, hence substr(19) to put another in its place.
    // The overlong text is a valid font followed by a remark, and the binary one gives its length
    // because it starts with a zero byte.
    const Case cases[] = {
        {"empty", ""},
        {"other first line", "TARVO screen fonts\n" + font_file("").substr(19)},
        {"a byte missing", font_file("", 0x41)},
        {"a byte twice", font_file("") + "41 U+0041\n"},
        {"no glyph", font_file("41\n")},
        {"three hex digits", font_file("041 U+0041\n", 0x41)},
        {"not a code point", font_file("41 A\n")},
        {"an escape would steer the terminal", font_file("41 U+001B\n")},
        {"a C1 control", font_file("41 U+009B\n")},
        {"a surrogate", font_file("41 U+D800\n")},
        {"beyond Unicode", font_file("41 U+110000\n")},
        {"too many marks", font_file("41 U+0041 U+0301 U+0301 U+0301 U+0301\n")},
        {"too long", font_file("") + std::string(max_font_file_size, ';')},
        {"binary", std::string("\0\x01\x02\xFF", 4)},
    };
    for (const Case& c : cases) EXPECT_FALSE(parse_screen_font(c.text)) << c.name;
}

// The shipped fonts show every byte as the Russian edition's character set
// reads typed text, so what the student types is what the screen shows.
TEST(ScreenFontTest, TheShippedFontsAgreeWithTheRussianCharacterSet) {
    for (const char* name : {"cyrillic.vga", "cyrillic.ega"}) {
        auto font = parse_screen_font(shipped(name));
        ASSERT_TRUE(font) << name;
        for (int byte = 0; byte < 256; ++byte) {
            std::string expected;
            append_glyph_utf8(expected, static_cast<std::uint8_t>(byte), CharacterSet::cyrillic);
            EXPECT_EQ(font->glyph_text[byte], expected) << name << " byte " << byte;
        }
    }
}

TEST(ScreenFontTest, TheRendererShowsTheActiveFontAndRepaintsWhenItChanges) {
    TerminalRenderer renderer(RendererSettings{ColourDepth::truecolor, 5, CharacterSet::cp437});
    VideoState video;
    video.cells.fill(make_cell(' ', 0x07));
    video.cells[0] = make_cell(0x80, 0x07);
    EXPECT_NE(renderer.render(video).find("Ç"), std::string::npos);
    video.font = parse_screen_font(shipped("cyrillic.vga"));
    // The cells are the same as in the first render and only the font differs, so the А can appear
    // only if unchanged cells are drawn again. Byte 80 is Ç in code page 437 and А in the Cyrillic
    // font.
    std::string shown = renderer.render(video);
    EXPECT_NE(shown.find("А"), std::string::npos);
    EXPECT_EQ(shown.find("Ç"), std::string::npos);
    // Without a font the renderer goes back to the character set of its settings.
    video.font.reset();
    EXPECT_NE(renderer.render(video).find("Ç"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::machine
