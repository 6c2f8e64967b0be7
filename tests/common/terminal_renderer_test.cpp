#include "common/host/terminal_renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/harness/vterm_screen.h"

namespace tarvo::machine {
namespace {

using testing::TerminalCell;
using testing::TerminalColour;
using testing::TerminalCursorShape;
using testing::VtermScreen;

struct Colour {
    std::uint8_t red, green, blue;
};

// Compares the red, green and blue values only, whether the terminal holds the colour as an index,
// as RGB or as its default.
bool same_rgb(const TerminalColour& shown, Colour expected) {
    return shown.red == expected.red && shown.green == expected.green &&
           shown.blue == expected.blue;
}

// The renderer's bytes go to an 80 x 25 libvterm, as they would go to a terminal.
class TerminalRendererTest : public ::testing::Test {
protected:
    void use(ColourDepth depth, int display_type, CharacterSet set = CharacterSet::cp437) {
        // The new renderer knows nothing of what terminal_ already shows, while video_ and
        // terminal_ keep their contents.
        renderer_ = std::make_unique<TerminalRenderer>(RendererSettings{depth, display_type, set});
    }
    // Renders and feeds the terminal; the number of bytes sent.
    std::size_t present() {
        // render() compares video_ with what it sent before, so the byte count measures the change
        // and is 0 when there is none.
        std::string bytes = renderer_->render(video_);
        terminal_.feed(bytes);
        return bytes.size();
    }
    void put(int row, int col, std::uint8_t character, std::uint8_t attribute) {
        // Cells lie row after row: (12, 20) is cell 12 * 80 + 20 = 980. No bounds are checked, so
        // callers must keep row and column on the screen.
        video_.cells[row * screen_columns + col] = make_cell(character, attribute);
    }
    void put_text(int row, int col, std::string_view text, std::uint8_t attribute) {
        // Text that passes column 79 would run on into the next row, because the index is linear.
        for (char c : text) put(row, col++, static_cast<std::uint8_t>(c), attribute);
    }
    TerminalCell shown(int row, int col) const { return terminal_.cell(row, col); }

    // Every test starts from blanks in light grey on black, so a cell it doesn't write has a known
    // glyph and attribute.
    VideoState video_ = [] {
        VideoState video;
        video.cells.fill(make_cell(' ', 0x07));
        return video;
    }();
    std::unique_ptr<TerminalRenderer> renderer_;
    VtermScreen terminal_;
};

TEST_F(TerminalRendererTest, EveryByteShowsItsCodePage437Glyph) {
    use(ColourDepth::truecolor, 5);
    for (int byte = 0; byte < 256; ++byte) {
        // With 64 bytes to a row the set fills four rows: 0xC9 is 201, which lands at row 3,
        // column 9.
        put(byte / 64, byte % 64, static_cast<std::uint8_t>(byte), 0x07);
    }
    present();
    struct Glyph {
        int byte;
        const char* text;
    };
    // These glyphs are written out by hand because the loop after them takes its expected text
    // from append_glyph_utf8(), and so can't show that the table itself is right.
    const Glyph glyphs[] = {{0x00, " "}, {0x02, "☻"}, {0x41, "A"}, {0x82, "é"}, {0xB3, "│"},
                            {0xC9, "╔"}, {0xDB, "█"}, {0xE1, "ß"}, {0xFE, "■"}};
    for (Glyph glyph : glyphs) {
        EXPECT_EQ(shown(glyph.byte / 64, glyph.byte % 64).text, glyph.text) << glyph.byte;
    }
    for (int byte = 0; byte < 256; ++byte) {
        std::string expected;
        append_glyph_utf8(expected, static_cast<std::uint8_t>(byte), CharacterSet::cp437);
        ASSERT_EQ(shown(byte / 64, byte % 64).text, expected) << byte;
    }
}

TEST_F(TerminalRendererTest, TruecolorShowsThePaletteRegisterColours) {
    use(ColourDepth::truecolor, 5);
    // The low four bits of an attribute are the foreground and bits 4 to 6 the background: 0x1E is
    // colour 14 on colour 1.
    put_text(0, 0, "Yellow on blue", 0x1E);
    put_text(1, 0, "brown on grey", 0x76);  // register 6 holds 0x14: brown, not dark yellow
    put_text(2, 0, "blinking", 0x9F);       // bit 7 blinks; the background is blue
    present();
    EXPECT_EQ(terminal_.row_text(0), "Yellow on blue");
    TerminalCell yellow = shown(0, 3);
    EXPECT_TRUE(same_rgb(yellow.foreground, {0xFF, 0xFF, 0x55}));
    EXPECT_TRUE(same_rgb(yellow.background, {0x00, 0x00, 0xAA}));
    EXPECT_FALSE(yellow.blink);
    TerminalCell brown = shown(1, 0);
    EXPECT_TRUE(same_rgb(brown.foreground, {0xAA, 0x55, 0x00}));
    EXPECT_TRUE(same_rgb(brown.background, {0xAA, 0xAA, 0xAA}));
    TerminalCell blinking = shown(2, 0);
    EXPECT_TRUE(blinking.blink);
    EXPECT_TRUE(same_rgb(blinking.foreground, {0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(same_rgb(blinking.background, {0x00, 0x00, 0xAA}));
    // Every cell of the screen, blanks included, has the colours of its attribute.
    TerminalCell blank = shown(24, 79);
    EXPECT_TRUE(same_rgb(blank.foreground, {0xAA, 0xAA, 0xAA}));
    EXPECT_TRUE(same_rgb(blank.background, {0x00, 0x00, 0x00}));
}

TEST_F(TerminalRendererTest, A256ColourTerminalGetsTheNearestCubeColours) {
    use(ColourDepth::indexed256, 5);
    put_text(0, 0, "X", 0x1E);
    present();
    TerminalCell cell = shown(0, 0);
    ASSERT_TRUE(cell.foreground.is_indexed);
    // A cube colour has the index 16 + 36 * red + 6 * green + blue: 16 + 180 + 30 + 1 = 227 here,
    // and 16 + 3 = 19 for the background.
    EXPECT_EQ(cell.foreground.index, 227);  // FFFF55 is cube (5, 5, 1) exactly
    ASSERT_TRUE(cell.background.is_indexed);
    EXPECT_EQ(cell.background.index, 19);  // 0000AA is nearest to cube (0, 0, 3) = 0000AF
}

TEST_F(TerminalRendererTest, ASixteenColourTerminalGetsTheAnsiColours) {
    use(ColourDepth::ansi16, 5);
    put_text(0, 0, "X", 0x1E);
    put_text(0, 1, "Y", 0x46);
    present();
    // The PC has blue in bit 0 and red in bit 2, and ANSI has them the other way round. So 6 (110)
    // becomes 3 (011), 1 becomes 4, and 14 becomes 8 + 3 = 11, with the bright bit kept.
    EXPECT_EQ(shown(0, 0).foreground.index, 11);  // bright yellow
    EXPECT_EQ(shown(0, 0).background.index, 4);   // blue
    EXPECT_EQ(shown(0, 1).foreground.index, 3);   // brown is ANSI's dark yellow
    EXPECT_EQ(shown(0, 1).background.index, 1);   // red
}

TEST_F(TerminalRendererTest, APaletteChangeRecoloursOnlyTheCellsOfThatIndex) {
    use(ColourDepth::truecolor, 5);
    put_text(3, 0, "border", 0x1F);  // background index 1
    put_text(4, 0, "text", 0x71);    // foreground index 1
    put_text(9, 9, "Q", 0x0E);       // no index 1 at all
    present();
    // Mark a cell on the terminal itself: a renderer that rewrites cells it
    // need not write would wipe the mark.
    terminal_.feed(
        "\x1b"
        "7\x1b[10;10HZ\x1b"
        "8");
    // The cells stay as they are; the new register value and the raised generation are the whole
    // change that the renderer gets to see.
    video_.palette[1] = 0x3C;  // bright red
    ++video_.palette_generation;
    present();
    EXPECT_TRUE(same_rgb(shown(3, 2).background, {0xFF, 0x55, 0x55}));
    EXPECT_TRUE(same_rgb(shown(4, 2).foreground, {0xFF, 0x55, 0x55}));
    EXPECT_TRUE(same_rgb(shown(4, 2).background, {0xAA, 0xAA, 0xAA}));
    // Video memory still holds Q here, so Z can survive only if the cell was not sent again.
    EXPECT_EQ(shown(9, 9).text, "Z");
}

TEST_F(TerminalRendererTest, ASecondPresentWritesOnlyWhatChanged) {
    use(ColourDepth::truecolor, 5);
    put_text(0, 0, "The first screen", 0x1E);
    std::size_t first = present();
    // A first present has to paint every cell, and each takes at least one byte.
    EXPECT_GT(first, static_cast<std::size_t>(screen_cells));
    EXPECT_EQ(present(), 0u);  // nothing changed, nothing sent

    // The sequence counts from 1, so 13;41 is cell (12, 40). ESC 7 and ESC 8 save and restore the
    // cursor and pen, which keeps the terminal in the state the renderer left it in.
    terminal_.feed(
        "\x1b"
        "7\x1b[13;41HZ\x1b"
        "8");  // a mark only a full repaint would wipe
    put(12, 20, 'x', 0x1E);
    std::size_t one_cell = present();
    EXPECT_EQ(shown(12, 20).text, "x");
    EXPECT_EQ(shown(12, 40).text, "Z");
    EXPECT_LE(one_cell, 48u);  // a move, a truecolor pen, the character, the cursor back
    put(12, 21, 'y', 0x1E);
    // A truecolor pen doesn't fit in this limit, as 38;2;255;255;85 alone has 15 characters. The
    // renderer must therefore remember its pen from one present to the next.
    EXPECT_LE(present(), 12u);  // same pen: a move and the character
}

TEST_F(TerminalRendererTest, MonochromeTypesShowBrightUnderlineReverseAndBlink) {
    for (int type : {0, 2, 4}) {
        // The terminal still shows the cells of the previous type, so each new renderer must also
        // paint correctly over old contents.
        use(ColourDepth::truecolor, type);
        put(0, 0, 'n', 0x07);
        put(0, 1, 'b', 0x0F);
        // On a monochrome display foreground 1 means underline, not blue.
        put(0, 2, 'u', 0x01);
        put(0, 3, 'r', 0x70);
        // 0x87 is the normal 0x07 with the blink bit, so it must not come out bold as 0x0F does.
        put(0, 4, 'k', 0x87);
        put(0, 5, 'h', 0x00);  // black on black: nothing to see
        present();
        TerminalCell normal = shown(0, 0), bright = shown(0, 1), underline = shown(0, 2),
                     reverse = shown(0, 3), blink = shown(0, 4);
        // Monochrome output leaves the colours to the terminal's own defaults and shows
        // differences by bold, underline, reverse and blink alone.
        EXPECT_TRUE(normal.foreground.is_default && normal.background.is_default) << type;
        EXPECT_FALSE(normal.bold || normal.underline || normal.reverse || normal.blink) << type;
        EXPECT_TRUE(bright.bold && !bright.underline) << type;
        EXPECT_TRUE(underline.underline && !underline.bold) << type;
        EXPECT_TRUE(reverse.reverse) << type;
        EXPECT_TRUE(blink.blink && !blink.bold) << type;
        EXPECT_EQ(shown(0, 5).text, " ") << type;
        EXPECT_TRUE(bright.foreground.is_default) << type;
    }
}

TEST_F(TerminalRendererTest, TheCgaShowsItsFixedColoursWhateverThePalette) {
    use(ColourDepth::truecolor, 1);
    // 0x3F would turn colour 6 white if the palette registers counted for this display type; brown
    // has to stay.
    video_.palette[6] = 0x3F;
    put(0, 0, 'c', 0x06);
    present();
    EXPECT_TRUE(same_rgb(shown(0, 0).foreground, {0xAA, 0x55, 0x00}));
}

TEST_F(TerminalRendererTest, TheCursorShowsWhereAndAsTheBiosSays) {
    use(ColourDepth::truecolor, 5);
    video_.cursor_row = 5;
    video_.cursor_col = 10;
    video_.cursor_shape = 0x0607;
    present();
    EXPECT_TRUE(terminal_.cursor_visible());
    EXPECT_EQ(terminal_.cursor_row(), 5);
    EXPECT_EQ(terminal_.cursor_col(), 10);
    EXPECT_EQ(terminal_.cursor_shape(), TerminalCursorShape::underline);

    video_.cursor_shape = 0x0007;
    // The last column is the delicate one, since a terminal that has just written there may hold a
    // pending wrap.
    video_.cursor_col = 79;
    present();
    EXPECT_EQ(terminal_.cursor_shape(), TerminalCursorShape::block);
    EXPECT_EQ(terminal_.cursor_col(), 79);

    video_.cursor_row = hidden_cursor_row;
    present();
    EXPECT_FALSE(terminal_.cursor_visible());

    // The row goes back onto the screen first, so that only the shape can be what hides the
    // cursor.
    video_.cursor_row = 1;
    video_.cursor_shape = 0x2000;  // bit 5 of the start line hides it
    present();
    EXPECT_FALSE(terminal_.cursor_visible());
}

TEST_F(TerminalRendererTest, ASmallTerminalShowsACentredNoticeUntilItGrows) {
    renderer_ = std::make_unique<TerminalRenderer>(
        RendererSettings{ColourDepth::truecolor, 5, CharacterSet::cp437}, 20, 70);
    // Renderer and terminal are told their size separately, rows before columns. They must agree,
    // or the notice would be centred for another width.
    terminal_.resize(20, 70);
    put_text(0, 0, "Lesson", 0x1E);
    present();
    //           70 columns, a notice of 43 characters: 13 blanks before it.
    EXPECT_EQ(terminal_.row_text(9),
              std::string(13, ' ') + "TARVO needs a terminal of at least 80 x 25.");
    EXPECT_NE(terminal_.row_text(10).find("This one is 70 x 20"), std::string::npos);
    // The line has 16 characters, so (70 - 16) / 2 = 27 blanks go before it.
    EXPECT_EQ(terminal_.row_text(12), std::string(27, ' ') + "Esc or q leaves.");
    EXPECT_EQ(present(), 0u);  // shown once, until the size changes

    // Video memory has not changed since the notice; the new size alone must bring a full repaint
    // that also wipes the notice from row 9.
    renderer_->resize(25, 80);
    terminal_.resize(25, 80);
    present();
    EXPECT_EQ(terminal_.row_text(0), "Lesson");
    EXPECT_EQ(terminal_.row_text(9), "");
}

TEST_F(TerminalRendererTest, TheRussianFontShowsCyrillicLettersAndStressMarks) {
    use(ColourDepth::truecolor, 5, CharacterSet::cyrillic);
    put(0, 0, 0x80, 0x07);
    put(0, 1, 0x98, 0x07);
    put(0, 2, 0xF2, 0x07);
    put(0, 3, 0xC9, 0x07);
    present();
    EXPECT_EQ(shown(0, 0).text, "А");
    EXPECT_EQ(shown(0, 1).text, "а");
    // The letter and its combining accent are two code points in one cell. A renderer that counted
    // code points as columns would put everything after them one place too far right.
    EXPECT_EQ(shown(0, 2).text, "е\u0301");
    // The box-drawing character keeps the byte it has in code page 437.
    EXPECT_EQ(shown(0, 3).text, "╔");
}

TEST(TerminalColoursTest, EgaColoursFollowTheRgbRGBBits) {
    struct Row {
        std::uint8_t ega;
        Rgb rgb;
    };
    // Bits 2 to 0 add 0xAA to red, green and blue, and bits 5 to 3 add 0x55. 0x14 is 010100: red
    // 0xAA and green 0x55, which is brown. 0x3C is 111100: 0x55 in all three and 0xAA more in red,
    // which gives FF5555.
    for (Row row : {Row{0x00, {0x00, 0x00, 0x00}}, Row{0x01, {0x00, 0x00, 0xAA}},
                    Row{0x08, {0x00, 0x00, 0x55}}, Row{0x14, {0xAA, 0x55, 0x00}},
                    Row{0x07, {0xAA, 0xAA, 0xAA}}, Row{0x38, {0x55, 0x55, 0x55}},
                    Row{0x3C, {0xFF, 0x55, 0x55}}, Row{0x3F, {0xFF, 0xFF, 0xFF}}}) {
        EXPECT_EQ(rgb_of_ega_colour(row.ega), row.rgb) << int{row.ega};
    }
}

TEST(TerminalColoursTest, TheEnvironmentSaysHowManyColoursTheTerminalHas) {
    struct Row {
        const char* term;
        const char* colorterm;
        const char* no_color;
        ColourDepth depth;
        int display_type;
    };
    // A null pointer stands for a variable that is not set. COLORTERM can raise a plain xterm to
    // truecolor, and a NO_COLOR of "1" overrides both other variables. Display type 5 goes with
    // the depths that have colour and 4 with none.
    for (Row row : {Row{"xterm-256color", "truecolor", nullptr, ColourDepth::truecolor, 5},
                    Row{"xterm", "24bit", nullptr, ColourDepth::truecolor, 5},
                    Row{"tmux-256color", nullptr, nullptr, ColourDepth::indexed256, 5},
                    Row{"xterm", nullptr, nullptr, ColourDepth::ansi16, 5},
                    Row{"xterm-256color", "truecolor", "1", ColourDepth::none, 4},
                    Row{"xterm", nullptr, "", ColourDepth::ansi16, 5},
                    Row{"dumb", nullptr, nullptr, ColourDepth::none, 4}}) {
        ColourDepth depth = detect_colour_depth(row.term, row.colorterm, row.no_color);
        EXPECT_EQ(depth, row.depth) << row.term;
        EXPECT_EQ(display_type_for(depth), row.display_type) << row.term;
    }
}

// Updates that change many cells of one look: a window's border drawn, its
// inside cleared, its sides changed on every row. Each shows as a repaint
// shows it, and a run costs less than the glyphs it changes.
TEST_F(TerminalRendererTest, RunsOfOneGlyphGoOutAsRepeats) {
    struct Change {
        const char* what;
        int top, left, bottom, right;
        std::uint8_t character;
        std::uint8_t attribute;
        bool sides_only;
    };
    const Change changes[] = {
        {"a border line", 3, 10, 3, 69, 0xCD, 0x1E, false},
        {"a cleared inside", 4, 10, 14, 69, ' ', 0x1F, false},
        {"the sides of a window", 4, 9, 14, 70, 0xBA, 0x1E, true},
        {"a line to the last columns", 20, 0, 20, 79, 0xC4, 0x70, false},
    };
    for (ColourDepth depth : {ColourDepth::truecolor, ColourDepth::ansi16}) {
        use(depth, 5);
        put_text(4, 12, "Some text in the window to be cleared", 0x1F);
        present();
        for (const Change& change : changes) {
            std::size_t glyph_bytes = 0;
            for (int row = change.top; row <= change.bottom; ++row) {
                for (int col = change.left; col <= change.right; ++col) {
                    bool side = col == change.left || col == change.right;
                    if (change.sides_only && !side) continue;
                    put(row, col, change.character, change.attribute);
                    glyph_bytes += change.character < 0x80 ? 1 : 3;
                }
            }
            std::size_t sent = present();
            // Lone cells on many rows cost their moves; runs cost less than their glyphs.
            if (!change.sides_only) {
                EXPECT_LT(sent, glyph_bytes) << change.what;
            }
            TerminalRenderer fresh(RendererSettings{depth, 5, CharacterSet::cp437});
            VtermScreen whole;
            whole.feed(fresh.render(video_));
            for (int row = 0; row < screen_rows; ++row) {
                ASSERT_EQ(terminal_.row_text(row), whole.row_text(row))
                    << change.what << " row " << row;
            }
        }
    }
}

TEST(GlyphRepeatsTest, TheEnvironmentSaysWhichGlyphsTheTerminalRepeats) {
    struct Case {
        const char* term;
        const char* tmux;
        GlyphRepeats repeats;
    } const cases[] = {
        {"xterm-256color", nullptr, GlyphRepeats::any},
        {"xterm-256color", "/tmp/tmux-1000/default,123,0", GlyphRepeats::one_byte},
        {"screen-256color", "/tmp/tmux-1000/default,123,0", GlyphRepeats::one_byte},
        {"tmux-256color", nullptr, GlyphRepeats::one_byte},
        {"screen", nullptr, GlyphRepeats::none},
        {"linux", nullptr, GlyphRepeats::none},
        {nullptr, nullptr, GlyphRepeats::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detect_glyph_repeats(c.term, c.tmux), c.repeats) << (c.term ? c.term : "unset");
    }
}

// One multiplexer inside the other: both variables are set, and only TERM
// tells which one the output reaches; where it cannot, neither's forms.
TEST(GlyphRepeatsTest, WithBothMultiplexersOnlyTermTellsWhichIsInside) {
    const char* tmux = "/tmp/tmux-1000/default,123,0";
    const char* sty = "4242.pts-3.lab";
    struct Case {
        const char* term;
        GlyphRepeats repeats;
        ErasedBlanks erased_blanks;
        bool line_drawing_set;
    } const cases[] = {
        {"tmux-256color", GlyphRepeats::one_byte, ErasedBlanks::pen_background, true},
        {"screen.xterm-256color", GlyphRepeats::none, ErasedBlanks::default_colours, false},
        {"screen-256color", GlyphRepeats::none, ErasedBlanks::unknown, false},
        {"screen", GlyphRepeats::none, ErasedBlanks::unknown, false},
        {"xterm-256color", GlyphRepeats::none, ErasedBlanks::unknown, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detect_glyph_repeats(c.term, tmux, sty), c.repeats) << c.term;
        EXPECT_EQ(detect_erased_blanks(c.term, tmux, sty), c.erased_blanks) << c.term;
        EXPECT_EQ(detect_line_drawing_set(c.term, tmux, sty), c.line_drawing_set) << c.term;
    }
    // GNU screen alone (STY without TMUX) is told by its TERM, as before.
    EXPECT_EQ(detect_glyph_repeats("screen.xterm-256color", nullptr, sty), GlyphRepeats::none);
    EXPECT_EQ(detect_erased_blanks("screen.xterm-256color", nullptr, sty),
              ErasedBlanks::default_colours);
}

// Where the terminal repeats only one-byte characters, a line of box glyphs
// is written out and blanks are still repeated; where it repeats none, neither.
TEST_F(TerminalRendererTest, RepeatsOnlyWhatTheTerminalRepeats) {
    for (GlyphRepeats repeats : {GlyphRepeats::one_byte, GlyphRepeats::none}) {
        renderer_ = std::make_unique<TerminalRenderer>(
            RendererSettings{ColourDepth::truecolor, 5, CharacterSet::cp437, repeats});
        terminal_.feed("\x1b[2J");
        present();
        for (int col = 10; col < 60; ++col) put(3, col, 0xCD, 0x1E);
        std::string line = renderer_->render(video_);
        EXPECT_EQ(line.find('b'), std::string::npos);
        for (int col = 10; col < 60; ++col) put(5, col, ' ', 0x1F);
        std::string blanks = renderer_->render(video_);
        EXPECT_EQ(blanks.find("49b") != std::string::npos, repeats == GlyphRepeats::one_byte);
        terminal_.feed(line + blanks);
        std::string expected(10, ' ');
        for (int i = 0; i < 50; ++i) expected += "═";
        EXPECT_EQ(terminal_.row_text(3), expected);
    }
}

// A typed character whose screen also changes a line elsewhere: the cursor
// comes back after it, and the next character needs no pen.
TEST_F(TerminalRendererTest, ATypedCharacterWithALineElsewhereStaysShort) {
    use(ColourDepth::truecolor, 5);
    put_text(23, 30, "Type your answer", 0x1E);
    put_text(7, 2, "   ", 0x1F);
    video_.cursor_row = 7;
    video_.cursor_col = 2;
    present();
    put(7, 2, 'c', 0x1F);
    for (int col = 30; col < 46; ++col) put(23, col, 0xCD, 0x1E);
    video_.cursor_col = 3;
    EXPECT_LE(present(), 40u);
    EXPECT_EQ(shown(7, 2).text, "c");
    std::string line(30, ' ');
    for (int i = 0; i < 16; ++i) line += "═";
    EXPECT_EQ(terminal_.row_text(23), line);
    EXPECT_EQ(terminal_.cursor_row(), 7);
    EXPECT_EQ(terminal_.cursor_col(), 3);
    put(7, 3, 'a', 0x1F);
    video_.cursor_col = 4;
    EXPECT_EQ(present(), 1u);
    EXPECT_EQ(shown(7, 3).text, "a");
}

// Whether the cell's foreground shows: not on a blank without underline,
// reverse or blink, unless the cursor stands on it (a block cursor shows it).
bool foreground_shows(const TerminalCell& cell, bool under_cursor) {
    return under_cursor || cell.text != " " || cell.underline || cell.reverse || cell.blink;
}

// Many presents of windows, rows, text, cleared areas, window sides and
// single cells in a few pens, at every depth and for every kind of terminal:
// after each one the terminal shows what a fresh renderer shows for the same
// video memory, whatever order, cursor moves, repeats and erases the changes
// took (rows that end at the last column, runs of one pen across rows, short
// moves back and down among them, sides taken down a column). Where an erase
// does not leave the pen's foreground, a blank's foreground counts only
// where it shows.
TEST_F(TerminalRendererTest, EveryPresentShowsWhatAWholeRepaintShows) {
    auto same = [](const TerminalColour& a, const TerminalColour& b) {
        return a.is_default == b.is_default && a.red == b.red && a.green == b.green &&
               a.blue == b.blue;
    };
    for (const TerminalKind& kind_of_terminal : terminal_kinds)
        for (ColourDepth depth :
             {ColourDepth::truecolor, ColourDepth::indexed256, ColourDepth::ansi16}) {
            renderer_ = std::make_unique<TerminalRenderer>(RendererSettings{
                depth, 5, CharacterSet::cp437, kind_of_terminal.repeats,
                kind_of_terminal.erased_blanks, kind_of_terminal.line_drawing_set});
            VtermScreen incremental;
            std::mt19937 random(static_cast<unsigned>(depth) + 1);
            auto below = [&random](int n) {
                return static_cast<int>(random() % static_cast<unsigned>(n));
            };
            const std::uint8_t attributes[] = {0x07, 0x1F, 0x1E, 0x4E, 0x70, 0x9F, 0x17};
            // (The first kind gets the most: the others share most of its paths.)
            int presents = &kind_of_terminal == &terminal_kinds[0] ? 80 : 40;
            for (int present_number = 0; present_number < presents; ++present_number) {
                int changes = 1 + below(4);
                for (int k = 0; k < changes; ++k) {
                    std::uint8_t attribute = attributes[below(7)];
                    int kind = below(7);
                    int top = below(screen_rows);
                    int left = kind == 1 ? 0 : below(screen_columns);
                    int bottom =
                        kind == 2 || kind == 3 ? top : std::min(screen_rows - 1, top + below(12));
                    int right = kind == 1   ? screen_columns - 1
                                : kind == 3 ? left  // single cells, here and there
                                : kind == 4 ? left  // a column
                                            : std::min(screen_columns - 1, left + below(40));
                    if (kind == 5) {
                        // A cleared area, often whole rows to the last column.
                        if (below(2) == 0) left = 0, right = screen_columns - 1;
                        for (int row = top; row <= bottom; ++row) {
                            for (int col = left; col <= right; ++col) put(row, col, ' ', attribute);
                        }
                        continue;
                    }
                    if (kind == 6) {
                        // A window's sides, sometimes on the first and last columns.
                        if (below(2) == 0) left = 0, right = screen_columns - 1;
                        for (int row = top; row <= bottom; ++row) {
                            put(row, left, 0xBA, attribute);
                            put(row, right, 0xBA, attribute);
                        }
                        continue;
                    }
                    for (int repeat = kind == 3 ? 12 : 1; repeat > 0; --repeat) {
                        if (kind == 3) {
                            // Often the last column, then the first columns of the next row.
                            top = bottom = repeat % 2 == 0 ? below(screen_rows)
                                                           : std::min(top + 1, screen_rows - 1);
                            left = right =
                                repeat % 2 == 0 ? screen_columns - 1 - below(2) : below(3);
                        }
                        for (int row = top; row <= bottom; ++row) {
                            for (int col = left; col <= right; ++col) {
                                auto character = static_cast<std::uint8_t>(
                                    below(3) == 0 ? ' ' : 'a' + below(26));
                                if (below(8) == 0)
                                    character = 0xC4;  // a box line: three bytes of UTF-8
                                put(row, col, character,
                                    below(4) == 0 ? attributes[below(7)] : attribute);
                            }
                        }
                    }
                }
                video_.cursor_row = below(screen_rows);
                video_.cursor_col = below(screen_columns);
                if (below(3) == 0) {
                    // Just after a row that ends at the last column.
                    video_.cursor_row = std::min(video_.cursor_row, screen_rows - 2) + 1;
                    video_.cursor_col = 0;
                    put(video_.cursor_row - 1, screen_columns - 1, 'z', attributes[below(7)]);
                }
                incremental.feed(renderer_->render(video_));
                TerminalRenderer fresh(RendererSettings{depth, 5, CharacterSet::cp437});
                VtermScreen whole;
                whole.feed(fresh.render(video_));
                for (int row = 0; row < screen_rows; ++row) {
                    for (int col = 0; col < screen_columns; ++col) {
                        TerminalCell got = incremental.cell(row, col);
                        TerminalCell expected = whole.cell(row, col);
                        bool foreground_counts =
                            kind_of_terminal.erased_blanks == ErasedBlanks::pen_colours ||
                            foreground_shows(expected,
                                             row == video_.cursor_row && col == video_.cursor_col);
                        ASSERT_TRUE(
                            got.text == expected.text &&
                            (same(got.foreground, expected.foreground) || !foreground_counts) &&
                            same(got.background, expected.background) &&
                            got.blink == expected.blink)
                            << kind_of_terminal.name << " depth " << static_cast<int>(depth)
                            << " present " << present_number << " row " << row << " col " << col
                            << ": \"" << got.text << "\" for \"" << expected.text << "\"";
                    }
                }
                ASSERT_EQ(incremental.cursor_row(), video_.cursor_row);
                ASSERT_EQ(incremental.cursor_col(), video_.cursor_col);
            }
        }
}

TEST(GlyphRepeatsTest, TheEnvironmentSaysHowTheTerminalErasesAndDrawsLines) {
    struct Case {
        const char* term;
        const char* tmux;
        bool erase_in_pen;
        bool line_drawing_set;
        ErasedBlanks erased_blanks;
    } const cases[] = {
        {"xterm-256color", nullptr, true, false, ErasedBlanks::pen_colours},
        {"linux", nullptr, true, false, ErasedBlanks::pen_colours},
        {"linux-16color", nullptr, true, false, ErasedBlanks::pen_colours},
        {"xterm-256color", "/tmp/tmux-1000/default,123,0", false, true,
         ErasedBlanks::pen_background},
        {"screen-256color", "/tmp/tmux-1000/default,123,0", false, true,
         ErasedBlanks::pen_background},
        {"tmux-256color", nullptr, false, true, ErasedBlanks::pen_background},
        {"screen-256color", nullptr, false, false, ErasedBlanks::default_colours},
        {"screen.xterm-256color", nullptr, false, false, ErasedBlanks::default_colours},
        {"dumb", nullptr, false, false, ErasedBlanks::unknown},
        {nullptr, nullptr, false, false, ErasedBlanks::unknown},
    };
    for (const Case& c : cases) {
        const char* name = c.term ? c.term : "unset";
        EXPECT_EQ(detect_erased_blanks(c.term, c.tmux) == ErasedBlanks::pen_colours, c.erase_in_pen)
            << name;
        EXPECT_EQ(detect_erased_blanks(c.term, c.tmux), c.erased_blanks) << name;
        EXPECT_EQ(detect_line_drawing_set(c.term, c.tmux), c.line_drawing_set) << name;
        // The Linux console's other names repeat nothing either.
        if (std::string_view(name).starts_with("linux")) {
            EXPECT_EQ(detect_glyph_repeats(c.term, c.tmux), GlyphRepeats::none) << name;
        }
    }
}

// Each present, fed to `terminal`, shows what a fresh renderer shows.
void expect_as_a_repaint(const VtermScreen& terminal, const VideoState& video, const char* what) {
    TerminalRenderer fresh(RendererSettings{ColourDepth::truecolor, 5, CharacterSet::cp437});
    VtermScreen whole;
    whole.feed(fresh.render(video));
    for (int row = 0; row < screen_rows; ++row) {
        ASSERT_EQ(terminal.row_text(row), whole.row_text(row)) << what << " row " << row;
    }
}

// A window's sides drawn over a cleared screen go down their columns (on
// the last column, on to the first of the next row): each side cell costs
// its glyph and a move of at most three bytes (not a return and moves along
// every row), on every kind of terminal.
TEST_F(TerminalRendererTest, AWindowsSidesGoDownTheirColumns) {
    struct Sides {
        const char* what;
        int left, right;
    } const sides[] = {{"inner sides", 10, 69}, {"sides on the first and last columns", 0, 79}};
    for (const TerminalKind& kind : terminal_kinds) {
        for (const Sides& side : sides) {
            renderer_ = std::make_unique<TerminalRenderer>(
                RendererSettings{ColourDepth::truecolor, 5, CharacterSet::cp437, kind.repeats,
                                 kind.erased_blanks, kind.line_drawing_set});
            VtermScreen terminal;
            video_.cells.fill(make_cell(' ', 0x17));
            terminal.feed(renderer_->render(video_));
            std::size_t cells = 0;
            for (int row = 3; row <= 20; ++row) {
                put(row, side.left, 0xBA, 0x1E);
                put(row, side.right, 0xBA, 0x1E);
                cells += 2;
            }
            std::string bytes = renderer_->render(video_);
            terminal.feed(bytes);
            // A pen, a move there, one between the sides, the newline mode.
            std::size_t overhead = 48;
            EXPECT_LE(bytes.size(), cells * (3 + 3) + overhead) << kind.name << ", " << side.what;
            expect_as_a_repaint(terminal, video_, side.what);
        }
    }
}

// Where the terminal repeats nothing, a cleared window is erased if the
// terminal erases in the pen, and written out blank by blank if not.
TEST_F(TerminalRendererTest, ABlankAreaIsErasedWhereTheTerminalErasesInThePen) {
    for (ErasedBlanks erased : {ErasedBlanks::pen_colours, ErasedBlanks::default_colours}) {
        // (In colour no pen has the default background.)
        bool erase_in_pen = erased == ErasedBlanks::pen_colours;
        renderer_ = std::make_unique<TerminalRenderer>(RendererSettings{
            ColourDepth::truecolor, 5, CharacterSet::cp437, GlyphRepeats::none, erased});
        VtermScreen terminal;
        for (int row = 5; row < 15; ++row) put_text(row, 10, std::string(60, 'a' + row), 0x1E);
        terminal.feed(renderer_->render(video_));
        for (int row = 5; row < 15; ++row) put_text(row, 10, std::string(60, ' '), 0x1F);
        std::string bytes = renderer_->render(video_);
        terminal.feed(bytes);
        if (erase_in_pen) {
            EXPECT_LT(bytes.size(), 200u);
            EXPECT_NE(bytes.find("60X"), std::string::npos);
        } else {
            EXPECT_GE(bytes.size(), 600u);
            EXPECT_EQ(bytes.find('X'), std::string::npos);
        }
        expect_as_a_repaint(terminal, video_, erase_in_pen ? "erased" : "written");
        TerminalCell blank = terminal.cell(9, 40);
        EXPECT_TRUE(same_rgb(blank.foreground, {0xFF, 0xFF, 0xFF}));
        EXPECT_TRUE(same_rgb(blank.background, {0x00, 0x00, 0xAA}));
    }
}

// Where an erase keeps only the pen's background (tmux), or leaves the
// default colours (GNU screen; on a monochrome display every blank has
// them), rows cleared to the last column are erased whatever foreground the
// pen has, and show what a repaint shows; once the cursor stands on an
// erased blank, the blank has its own foreground, which a block cursor shows.
TEST_F(TerminalRendererTest, BlanksAreErasedWhereTheEraseLeavesTheirLook) {
    struct Case {
        const char* what;
        int display_type;
        GlyphRepeats repeats;
        ErasedBlanks erased;
        std::uint8_t text, blanks;  // attributes
        Colour blank_foreground, blank_background;
    } const cases[] = {
        {"tmux, colours",
         5,
         GlyphRepeats::one_byte,
         ErasedBlanks::pen_background,
         0x1E,
         0x1F,
         {0xFF, 0xFF, 0xFF},
         {0x00, 0x00, 0xAA}},
        {"GNU screen, monochrome",
         4,
         GlyphRepeats::none,
         ErasedBlanks::default_colours,
         0x0F,
         0x07,
         {},
         {}},
    };
    for (const Case& c : cases) {
        renderer_ = std::make_unique<TerminalRenderer>(RendererSettings{
            ColourDepth::truecolor, c.display_type, CharacterSet::cp437, c.repeats, c.erased});
        VtermScreen terminal;
        video_.cursor_row = 0;
        video_.cursor_col = 0;
        // (The screen in the text's pen: the erase may keep its foreground.)
        video_.cells.fill(make_cell(' ', c.text));
        for (int row = 5; row < 15; ++row) put_text(row, 10, std::string(70, 'a' + row), c.text);
        terminal.feed(renderer_->render(video_));
        for (int row = 5; row < 15; ++row) put_text(row, 10, std::string(70, ' '), c.blanks);
        std::string bytes = renderer_->render(video_);
        terminal.feed(bytes);
        EXPECT_NE(bytes.find("\x1b[70X"), std::string::npos) << c.what;
        EXPECT_LT(bytes.size(), 200u) << c.what;
        expect_as_a_repaint(terminal, video_, c.what);

        video_.cursor_row = 9;
        video_.cursor_col = 40;
        terminal.feed(renderer_->render(video_));
        TerminalCell blank = terminal.cell(9, 40);
        EXPECT_EQ(blank.text, " ") << c.what;
        if (c.display_type == 5) {
            EXPECT_TRUE(same_rgb(blank.foreground, c.blank_foreground)) << c.what;
            EXPECT_TRUE(same_rgb(blank.background, c.blank_background)) << c.what;
        } else {
            EXPECT_TRUE(blank.foreground.is_default && blank.background.is_default) << c.what;
        }
    }
}

// Under tmux a single line goes out in the DEC line drawing set, one byte a
// glyph, and repeats; afterwards the usual characters are back.
TEST_F(TerminalRendererTest, SingleLinesGoOutInTheLineDrawingSet) {
    renderer_ = std::make_unique<TerminalRenderer>(
        RendererSettings{ColourDepth::truecolor, 5, CharacterSet::cp437, GlyphRepeats::one_byte,
                         ErasedBlanks::pen_background, true});
    present();
    put(3, 9, 0xDA, 0x1E);
    for (int col = 10; col < 60; ++col) put(3, col, 0xC4, 0x1E);
    put(3, 60, 0xBF, 0x1E);
    // A move, a pen, the set, a corner, a repeated line, a corner, the cursor
    // home: a third of the 156 bytes of their glyphs.
    EXPECT_LE(present(), 56u);
    std::string line = std::string(9, ' ') + "┌";
    for (int i = 0; i < 50; ++i) line += "─";
    line += "┐";
    EXPECT_EQ(terminal_.row_text(3), line);
    put_text(4, 9, "quit", 0x1E);
    present();
    EXPECT_EQ(terminal_.row_text(4), std::string(9, ' ') + "quit");
}

// Restoring the cursor also restores the sets designated when it was saved
// (tmux and the xterm family do; libvterm does not): a typed character with
// a line elsewhere designates the line drawing set before the save, so that
// it is still there after the restore.
TEST_F(TerminalRendererTest, TheLineDrawingSetIsDesignatedBeforeACursorSave) {
    renderer_ = std::make_unique<TerminalRenderer>(
        RendererSettings{ColourDepth::truecolor, 5, CharacterSet::cp437, GlyphRepeats::one_byte,
                         ErasedBlanks::pen_background, true});
    put_text(7, 2, "   ", 0x1F);
    video_.cursor_row = 7;
    video_.cursor_col = 2;
    present();
    put(7, 2, 'c', 0x1F);
    for (int col = 30; col < 46; ++col) put(23, col, 0xC4, 0x1E);
    video_.cursor_col = 3;
    std::string typed = renderer_->render(video_);
    std::size_t save = typed.find(
        "\x1b"
        "7");
    ASSERT_NE(save, std::string::npos);
    EXPECT_LT(typed.find("\x1b)0"), save);
    EXPECT_EQ(typed.find("\x1b)0", save), std::string::npos);
    terminal_.feed(typed);
    put(10, 10, 0xC4, 0x1E);
    std::string after = renderer_->render(video_);
    EXPECT_EQ(after.find("\x1b)0"), std::string::npos);  // still designated
    terminal_.feed(after);
    EXPECT_EQ(shown(10, 10).text, "─");
    EXPECT_EQ(shown(23, 30).text, "─");
    EXPECT_EQ(shown(7, 2).text, "c");
}

}  // namespace
}  // namespace tarvo::machine
