/*
 * Tests the writer that turns a text with control characters and escape sequences into stored
 * lines of character and attribute cells, and paints them when the window is shown. The shared
 * tests run once for each edition; two further fixtures cover how the editions differ in storing
 * long lines and in running out of memory. Tests that expect a panic queue the key that dismisses
 * it before they write, and then check the return value, the message and what the window still
 * holds. A closing test feeds random texts to two windows and checks the limits on the cursor and
 * on stored lines.
 */
#include "player/screen/text_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/screen/heap_faults.h"
#include "player/screen/screen_counters.h"
#include "player/screen/windows.h"
#include "tests/harness/screen_fixture.h"

namespace tarvo::player {
namespace {

using machine::Attribute;

// Writer behaviour both editions share.
class TextWriterTest : public testing::InEachEdition<testing::ScreenFixture> {
protected:
    void SetUp() override {
        InEachEdition::SetUp();
        // Ten rows with a frame leave 8 text rows and 38 text columns. The window stays hidden
        // unless a test shows it, so most tests look only at the stored lines.
        window = create_window({.kind = WindowKind::directions_window,
                                .frame = Frame::with_title,
                                .top = 0,
                                .left = 0,
                                .height = 10,
                                .width = 40,
                                .cursor = CursorStyle::underline});
        // The tests use this pointer without checking it, so a failed creation has to stop here.
        ASSERT_NE(window, nullptr);
    }
    // Pool bytes taken by one short line: two bytes a cell plus 2. That is 100 * 2 + 2 = 202 in
    // the Russian edition and 80 * 2 + 2 = 162 in the general one, however few characters the line
    // has.
    int line_cells_bytes() const { return GetParam() == Edition::russian ? 202 : 162; }

    WindowRecord* window = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothEditions, TextWriterTest, testing::both_editions(),
                         testing::edition_name);

// The carriage return only moves the cursor to column 0. The rest of the line stays, so X replaces
// the a and leaves the b and c behind it.
TEST_P(TextWriterTest, ACarriageReturnWritesOverTheStartOfTheLine) {
    EXPECT_EQ(write_text(window, "abc\rX"), 1);
    EXPECT_EQ(line_text(window, 0), "Xbc");
    EXPECT_EQ(window->cursor_col, 1);
}

// A tab always moves on by at least one column: from 5 it writes 3 blanks up to column 8, and from
// 8, already a multiple, it writes 8 more up to 16.
TEST_P(TextWriterTest, ATabWritesBlanksInTheWindowsAttributeToTheNextMultipleOfEight) {
    struct Row {
        int col, blanks;
    };
    for (Row row : {Row{5, 3}, Row{8, 8}, Row{0, 8}, Row{15, 1}}) {
        clear_window(window);
        set_attribute(window, colour(Attribute::bold_text));
        set_cursor(window, 0, row.col);
        ASSERT_EQ(write_text(window, "\t|"), 1);
        std::string line = line_text(window, 0);
        // The columns before the starting cursor are filled too, so a tab from column 5 gives 8
        // blanks and then the bar.
        EXPECT_EQ(line, std::string(row.col + row.blanks, ' ') + "|") << row.col;
        // Looks at the first blank written by the tab itself; the padding before it is not in the
        // window's attribute.
        EXPECT_EQ(line_attribute(window, 0, row.col), colour(Attribute::bold_text)) << row.col;
        EXPECT_EQ(window->cursor_col, row.col + row.blanks + 1) << row.col;
    }
}

// The gap between the end of the line and the cursor was not written by the text, so it does not
// take the window's current attribute: columns 0 to 9 are normal and only the x in column 10 is
// bold.
TEST_P(TextWriterTest, WritingBeyondTheLinesEndPadsWithNormalBlanks) {
    set_attribute(window, colour(Attribute::bold_text));
    set_cursor(window, 0, 10);
    write_text(window, "x");
    EXPECT_EQ(line_text(window, 0), std::string(10, ' ') + "x");
    for (int col = 0; col < 10; ++col) {
        EXPECT_EQ(line_attribute(window, 0, col), colour(Attribute::normal_text)) << col;
    }
    EXPECT_EQ(line_attribute(window, 0, 10), colour(Attribute::bold_text));
}

TEST_P(TextWriterTest, EmptyLinesTakeNoMemory) {
    EXPECT_EQ(write_text(window, "\n\n\nx"), 1);
    // Four lines are counted but only the one with the x has cells, so the pool holds the bytes of
    // a single line.
    EXPECT_EQ(pool_bytes_used(23), static_cast<std::size_t>(line_cells_bytes()));
    for (int line = 0; line < 3; ++line) EXPECT_FALSE(line_has_cells(window, line)) << line;
    EXPECT_EQ(line_text(window, 3), "x");
    EXPECT_EQ(window->line_count, 4);
    // An empty text succeeds and takes no cells either.
    EXPECT_EQ(write_text(window, ""), 1);
    EXPECT_EQ(pool_bytes_used(23), static_cast<std::size_t>(line_cells_bytes()));
}

// Backspace moves the cursor without erasing, so the X replaces the b. On the second line both
// backspaces happen at column 0 and have no effect.
TEST_P(TextWriterTest, BackspaceMovesLeftButNotBeforeColumnZero) {
    write_text(window, "ab\bX\n\b\bY");
    EXPECT_EQ(line_text(window, 0), "aX");
    EXPECT_EQ(line_text(window, 1), "Y");
}

// The backslash is dropped and the escape is stored as a character, so the "[1m" after it is plain
// text and the b in column 5 stays normal. Before any other character, as in the second line, a
// backslash is kept.
TEST_P(TextWriterTest, ABackslashBeforeAnEscapeWritesTheEscapeAsACharacter) {
    write_text(window, "a\\\x1b[1mb\nc\\d");
    EXPECT_EQ(line_text(window, 0), "a\x1b[1mb");
    EXPECT_EQ(line_attribute(window, 0, 5), colour(Attribute::normal_text));
    EXPECT_EQ(line_text(window, 1), "c\\d");
}

// Starts at row 5, column 5. In H and f the row is taken as it is but the column is counted from
// 1, so "12;3" leads to row 12, column 2, and column 0 is held at 0. With fewer than two numbers
// they do nothing. A, B, C and D move by 1 when no number is given and stop at 0, and a quoted
// string before the number is skipped. Row 12 is allowed although the window shows only 8.
TEST_P(TextWriterTest, EscapeSequencesMoveTheCursor) {
    struct Row {
        const char* sequence;
        int row, col;
    };
    for (Row row :
         {Row{"\x1b[5;10H", 5, 9}, Row{"\x1b[12;3f", 12, 2}, Row{"\x1b[H", 5, 5},
          Row{"\x1b[7H", 5, 5}, Row{"\x1b[3A", 2, 5}, Row{"\x1b[9A", 0, 5}, Row{"\x1b[A", 4, 5},
          Row{"\x1b[2B", 7, 5}, Row{"\x1b[B", 6, 5}, Row{"\x1b[4C", 5, 9}, Row{"\x1b[9D", 5, 0},
          Row{"\x1b[D", 5, 4}, Row{"\x1b[s\x1b[u", 5, 5}, Row{"\x1b[\"skip;9\"3C", 5, 8},
          Row{"\x1b[1;1H", 1, 0}, Row{"\x1b[5;0H", 5, 0}}) {
        clear_window(window);
        set_cursor(window, 5, 5);
        // The message leaves out the escape character at the start, which would disturb the
        // terminal.
        EXPECT_EQ(write_text(window, row.sequence), 1) << row.sequence + 1;
        EXPECT_EQ(window->cursor_row, row.row) << row.sequence + 1;
        EXPECT_EQ(window->cursor_col, row.col) << row.sequence + 1;
    }
}

// The position goes in at the escape and comes out behind the last character used. For an accepted
// sequence that is its final letter; for a rejected one it is the character that caused the
// rejection, so "[5#z" after the escape ends at 4, on the z. A sequence cut off by the end of the
// text is rejected with the position at the end.
TEST_P(TextWriterTest, ApplyEscapeAcceptsOrRejectsAndSaysWhereTheSequenceEnds) {
    struct Row {
        std::string_view text;
        int accepted;
        std::size_t end;
    };
    for (Row row : {Row{"\x1b[5;10Hz", 1, 7}, Row{"\x1b[2J", 1, 4}, Row{"\x1b[m", 1, 3},
                    Row{"\x1bXz", 0, 2}, Row{"\x1b[5#z", 0, 4}, Row{"\x1b[Zz", 0, 3},
                    Row{"\x1b[12", 0, 4}, Row{"\x1b", 0, 1}, Row{"\x1b[\"open", 0, 7}}) {
        std::size_t position = 0;
        EXPECT_EQ(apply_escape(window, row.text, position), row.accepted) << row.text.substr(1);
        EXPECT_EQ(position, row.end) << row.text.substr(1);
    }
}

TEST_P(TextWriterTest, ARejectedSequenceIsDroppedUpToTheCharacterThatRejectedIt) {
    struct Row {
        const char* text;
        const char* line;
    };
    for (Row row : {Row{"a\x1bXb", "ab"}, Row{"a\x1b[5Zb", "ab"}, Row{"a\x1b[5#b", "ab"},
                    Row{"a\x1b[12", "a"}, Row{"a\x1b", "a"}, Row{"a\x1b[\"open", "a"}}) {
        clear_window(window);
        // A rejected sequence is not an error for the whole text: the write still returns 1 and
        // goes on with the next character.
        EXPECT_EQ(write_text(window, row.text), 1) << row.line;
        EXPECT_EQ(line_text(window, 0), row.line);
    }
}

// Each letter records the colour in force after the sequence before it. An m without a number
// changes nothing, so S stays reverse like R; the number 9 selects normal; and of several numbers
// the last one wins, which is why V is reverse and W is bold.
TEST_P(TextWriterTest, TheMSequenceSelectsTheTextColours) {
    set_attribute(window, colour(Attribute::normal_text));
    write_text(window,
               "\x1b[1mB\x1b[0mN\x1b[4mU\x1b[5mF\x1b[7mR\x1b[mS\x1b[9mT\x1b[1;7mV\x1b[7;1mW");
    EXPECT_EQ(line_text(window, 0), "BNUFRSTVW");
    const Attribute expected[] = {
        Attribute::bold_text,   Attribute::normal_text,  Attribute::underline_text,
        Attribute::eighth,      Attribute::reverse_text, Attribute::reverse_text,
        Attribute::normal_text, Attribute::reverse_text, Attribute::bold_text};
    for (int col = 0; col < 9; ++col) {
        EXPECT_EQ(line_attribute(window, 0, col), colour(expected[col])) << col;
    }
}

TEST_P(TextWriterTest, TheKSequenceCutsTheLineAtTheCursor) {
    write_text(window, "abcdef\nabc");
    // The cursor stands on the c, which is cut as well, so only the two characters before it
    // remain.
    set_cursor(window, 0, 2);
    write_text(window, "\x1b[K");
    EXPECT_EQ(line_text(window, 0), "ab");
    set_cursor(window, 1, 5);  // beyond the end: nothing to cut; the line is padded to the cursor
    write_text(window, "\x1b[K");
    EXPECT_EQ(line_text(window, 1), "abc  ");
}

TEST_P(TextWriterTest, ATextStopsAtANul) {
    // The length is given explicitly, because a view made from the literal alone would already end
    // at the NUL and the writer would not be tested.
    EXPECT_EQ(write_text(window, std::string_view("ab\0cd", 5)), 1);
    EXPECT_EQ(line_text(window, 0), "ab");
}

TEST_P(TextWriterTest, CursorMovesFarPastTheWindowStayInsideTheBuffers) {
    // The line feed matters in the general edition, where a last line reaching column 255 fails; a
    // line ended by a line feed is cut and stored instead.
    EXPECT_EQ(write_text(window, "\x1b[30000B\x1b[400Cx\n"), 1);
    EXPECT_EQ(window->line_count, 30002);  // the cursor is on line 30001
    std::string far_line = line_text(window, 30000);
    if (GetParam() == Edition::russian) {
        EXPECT_EQ(far_line, std::string(400, ' ') + "x");  // stored in full
    } else {
        EXPECT_EQ(far_line, std::string(80, ' '));  // cut to 80 cells
    }
    write_text(window, "\x1b[32767B\x1b[32767By");
    EXPECT_EQ(window->cursor_row, max_text_position);
    EXPECT_EQ(line_text(window, max_text_position), "y");
    // The number has more digits than an int can hold; the move must still end at row 0 and not
    // wrap round.
    write_text(window, "\x1b[99999999999A");
    EXPECT_EQ(window->cursor_row, 0);
}

// The second write changes only the first character, and the screen must then show the whole
// updated line, "Two".
TEST_P(TextWriterTest, LinesOfAShownWindowArePaintedAsTheyAreStored) {
    show_window(window);
    write_text(window, "one\ntwo");
    EXPECT_EQ(region(1, 1, 2, 4), "one \ntwo ");
    write_text(window, "\rT");
    EXPECT_EQ(region(2, 1, 1, 4), "Two ");
}

TEST_P(TextWriterTest, AFollowCursorWindowScrollsOneLineForEachLineBelowIt) {
    WindowRecord* small = create_window({.kind = WindowKind::question_window,
                                         .frame = Frame::with_title,
                                         .top = 12,
                                         .left = 0,
                                         .height = 6,
                                         .width = 20,
                                         .cursor = CursorStyle::underline});
    show_window(small);
    // Set to zero after the window is shown, so that only scrolls caused by the write are counted.
    reset_screen_counters();
    write_text(small, "1\n2\n3\n4\n5\n6");
    EXPECT_EQ(small->first_shown, 2);
    EXPECT_EQ(screen_counters().bios_scrolls, 2u);
    EXPECT_EQ(region(13, 1, 4, 1), "3\n4\n5\n6");
    // A line far above the shown ones becomes the first shown row.
    write_text(small, "\x1b[1;1HX");
    EXPECT_EQ(small->first_shown, 1);
    EXPECT_EQ(region(13, 1, 4, 1), "X\n3\n4\n5");
}

TEST_P(TextWriterTest, AWindowWithoutFollowCursorDoesNotScrollWhenWrittenBelow) {
    WindowRecord* small = create_window({.kind = WindowKind::question_window,
                                         .frame = Frame::with_title,
                                         .top = 12,
                                         .left = 0,
                                         .height = 6,
                                         .width = 20,
                                         .cursor = CursorStyle::underline,
                                         .follow_cursor = false});
    show_window(small);
    write_text(small, "1\n2\n3\n4\n5\n6");
    // The lines with 5 and 6 are still written, but the view stays on the first four.
    EXPECT_EQ(small->first_shown, 0);
    EXPECT_EQ(region(13, 1, 4, 1), "1\n2\n3\n4");
}

TEST_P(TextWriterTest, NoMemoryForALinePageFailsTheWriteWithWN4) {
    fail_window_heap_allocations_after(0);
    set_cursor(window, 30, 0);
    dismiss_panic_screen();
    EXPECT_EQ(write_text(window, "x"), 0);
    EXPECT_EQ(last_panic_message(), "WN4: Out of memory (RAM)");
}

// Fills the pool block table, so the next pool that needs a block fails.
void use_up_the_block_table() {
    while (pool_blocks_in_use() < block_table_size) pool_alloc(9, 101);
}

TEST_P(TextWriterTest, TheJSequenceWith2EmptiesTheWindow) {
    show_window(window);
    write_text(window, "one\ntwo\nthree");
    write_text(window, "\x1b[1J");  // only 2 empties the window
    EXPECT_EQ(window->line_count, 3);
    // Empties the window and also puts the cursor and the first shown line back to 0, unlike an
    // erase that would leave the position alone.
    write_text(window, "\x1b[2J");
    EXPECT_EQ(window->cursor_row, 0);
    EXPECT_EQ(window->cursor_col, 0);
    EXPECT_EQ(window->first_shown, 0);
    EXPECT_EQ(region(1, 1, 3, 5), "     \n     \n     ");
    if (GetParam() == Edition::russian) {
        // Erased to the end of the window: the cells stay in the pool.
        EXPECT_EQ(window->line_count, 1);
        EXPECT_GT(pool_block_count(23), 0);
    } else {
        EXPECT_EQ(window->line_count, 1);  // the segment after the sequence is on line 0
        // The text after the sequence is empty, and an empty line takes no cells, so the pool has
        // given back all its blocks.
        EXPECT_EQ(pool_block_count(23), 0);
    }
}

// The general edition's line store.
class GeneralWriterTest : public testing::ScreenFixture {
protected:
    // Uses the screen as the base fixture starts it; the Russian fixture below has to switch the
    // edition first.
    void SetUp() override {
        ScreenFixture::SetUp();
        window = create_window({.kind = WindowKind::directions_window,
                                .frame = Frame::with_title,
                                .top = 0,
                                .left = 0,
                                .height = 10,
                                .width = 40,
                                .cursor = CursorStyle::underline});
    }
    WindowRecord* window = nullptr;
};

TEST_F(GeneralWriterTest, ALineOf100CharactersIsStoredAsItsFirst80) {
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += static_cast<char>('0' + i % 10);
    EXPECT_EQ(write_text(window, hundred), 1);
    EXPECT_EQ(line_text(window, 0), hundred.substr(0, 80));
    // The cut affects only what is stored: the cursor has still moved past all 100 characters.
    EXPECT_EQ(window->cursor_col, 100);
    EXPECT_EQ(window->lines->slots[0].size, 80);
}

TEST_F(GeneralWriterTest, ALastLineReachingColumn255FailsWithWN7CAndIsNotStored) {
    write_text(window, "kept");
    // The first write left the cursor in column 4; the long line has to start in column 0 to
    // replace the whole text if it were stored.
    set_cursor(window, 0, 0);
    dismiss_panic_screen();
    EXPECT_EQ(write_text(window, std::string(260, 'x')), 0);
    EXPECT_EQ(last_panic_message(), "WN7C: The line     0  is too long.");
    EXPECT_EQ(line_text(window, 0), "kept");
    // The failed line moves neither the stored text nor the cursor, so the window is as it was
    // before the write.
    EXPECT_EQ(window->cursor_col, 0);

    // The number is the line's place in its line page; a line feed before the
    // end stores the long line cut to 80 cells.
    set_cursor(window, 27, 0);
    dismiss_panic_screen();
    EXPECT_EQ(write_text(window, std::string(254, 'y') + "\n" + std::string(255, 'z')), 0);
    EXPECT_EQ(last_panic_message(), "WN7C: The line     3  is too long.");
    EXPECT_EQ(line_text(window, 27), std::string(80, 'y'));
    // One character fewer than the failing line, so this is the longest last line that is accepted
    // from column 0.
    EXPECT_EQ(write_text(window, std::string(254, 'z')), 1);

    // A cursor moved that far by a sequence counts as well.
    set_cursor(window, 1, 0);
    dismiss_panic_screen();
    EXPECT_EQ(write_text(window, "\x1b[300Cz"), 0);
    // One panic for each of the three failing writes; the accepted 254 characters added none.
    EXPECT_EQ(panics(), 3);
}

TEST_F(GeneralWriterTest, NoPoolBlockForALineClearsTheWindowWithWN7B) {
    // Pool 10 has blocks of 205 bytes: one line each.
    WindowRecord* box = create_window({.kind = WindowKind::exit_question_box,
                                       .frame = Frame::plain,
                                       .top = 10,
                                       .left = 27,
                                       .height = 3,
                                       .width = 26,
                                       .cursor = CursorStyle::block,
                                       .follow_cursor = false});
    write_text(box, "earlier text\n");
    use_up_the_block_table();
    dismiss_panic_screen();  // "NO MEMORY BLOCK" from the pools
    dismiss_panic_screen();  // then the writer's own message
    EXPECT_EQ(write_text(box, "abc"), 0);
    // Two messages for one failure, the pool's and then the writer's, which is why two dismissals
    // were queued.
    EXPECT_EQ(panics(), 2);
    EXPECT_EQ(last_panic_message(), "WN7B The author wrote too large script.: Out of memory (RAM)");
    EXPECT_EQ(box->line_count, 0);
    EXPECT_EQ(line_text(box, 0), "");
    // Clearing the box gives its blocks back as well, including the one that held the earlier
    // text.
    EXPECT_EQ(pool_block_count(10), 0);
}

// The Russian edition's line store: lines in full, cells with a capacity.
class RussianWriterTest : public testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Switches the edition before the window is created, so that its lines are stored the
        // Russian way from the start.
        start_screen(Edition::russian);
        window = create_window({.kind = WindowKind::directions_window,
                                .frame = Frame::with_title,
                                .top = 0,
                                .left = 0,
                                .height = 10,
                                .width = 40,
                                .cursor = CursorStyle::underline});
    }
    WindowRecord* window = nullptr;
};

TEST_F(RussianWriterTest, LinesAreStoredInFullInCellsOfAtLeast100) {
    write_text(window, "short");
    EXPECT_EQ(window->lines->slots[0].size, 100);  // the capacity, not the count
    EXPECT_EQ(pool_bytes_used(23), 202u);
    std::string long_line(150, 'w');
    write_text(window, "\n" + long_line);
    EXPECT_EQ(line_text(window, 1), long_line);
    EXPECT_EQ(window->lines->slots[1].size, 150);
    EXPECT_EQ(pool_bytes_used(23), 202u + 202u + 302u);  // enlarged: 2 bytes a cell, plus 2
    show_window(window);
    EXPECT_EQ(region(2, 1, 1, 38), std::string(38, 'w'));  // shown up to the text area's width
}

// The work line takes 511 characters of a last line. The other 89 are lost, yet the write reports
// success, whereas the general edition refuses a line of this length.
TEST_F(RussianWriterTest, TheWorkLineDropsWhatGoesBeyondItWithoutAMessage) {
    EXPECT_EQ(write_text(window, std::string(600, 'r')), 1);
    EXPECT_EQ(line_text(window, 0), std::string(511, 'r'));
    EXPECT_EQ(panics(), 0);
}

TEST_F(RussianWriterTest, NoCellsForALineShowTheLineWithWN7BAndKeepTheWindow) {
    WindowRecord* box = create_window({.kind = WindowKind::exit_question_box,
                                       .frame = Frame::plain,
                                       .top = 10,
                                       .left = 27,
                                       .height = 3,
                                       .width = 26,
                                       .cursor = CursorStyle::block,
                                       .follow_cursor = false});
    write_text(box, "earlier text\n");
    use_up_the_block_table();
    dismiss_panic_screen();  // "NO MEMORY BLOCK"
    dismiss_panic_screen();
    EXPECT_EQ(write_text(box, "abc\ndef"), 0);
    // The message carries the text that could not be stored. It names abc and not def, so the
    // write stopped at the first line that failed.
    EXPECT_EQ(last_panic_message(), "WN7B: abc");
    EXPECT_EQ(line_text(box, 0), "earlier text");
    // The earlier line and the line after its line feed. Going on to def would have made a third.
    EXPECT_EQ(box->line_count, 2);
}

}  // namespace
}  // namespace tarvo::player

namespace tarvo::player {
namespace {

// Random texts made mostly of what the writer interprets, into windows placed
// partly off the screen and moved about: nothing may reach outside the
// buffers (the sanitizer build checks every access), and the cursor and the
// stored lines keep their limits.
TEST_P(TextWriterTest, RandomTextsKeepEveryLimit) {
    // Escape and the opening bracket appear three times each, so that they are drawn often and
    // many sequences get past their first characters.
    static constexpr char alphabet[] = "\x1b\x1b\x1b[[[;;\"0123456789HfJKABCDmsuZ#\n\r\b\t\\ab";
    // A fixed seed makes a failing run repeatable.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        // Unsigned arithmetic wraps, as this kind of generator needs. The lowest 8 bits are
        // dropped because they repeat after short periods; the bound must not be 0.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    // Reaches rows 20 to 29 and columns 70 to 89, so it runs over both the bottom and the right
    // edge of the 80-column screen.
    WindowRecord* edge = create_window({.kind = WindowKind::question_window,
                                        .frame = Frame::with_title,
                                        .title = "Edge",
                                        .top = 20,
                                        .left = 70,
                                        .height = 10,
                                        .width = 20,
                                        .cursor = CursorStyle::underline});
    show_window(window);
    show_window(edge);
    for (int round = 0; round < 2000; ++round) {
        WindowRecord* target = round % 2 ? window : edge;
        std::string text;
        // Up to 299 characters. The count leaves out the literal's closing NUL, which would end
        // the text early.
        for (std::uint32_t n = next(300); n > 0; --n) text += alphabet[next(sizeof alphabet - 1)];
        // The result is not checked, because a line that is too long or a full pool may rightly
        // make the write fail; the limits below must hold either way.
        write_text(target, text);
        ASSERT_GE(target->cursor_row, 0);
        ASSERT_LE(target->cursor_row, max_text_position);
        ASSERT_GE(target->cursor_col, 0);
        ASSERT_LE(target->cursor_col, max_text_position);
        // Only the general edition cuts its stored lines to 80 cells; the Russian one may keep
        // longer lines.
        if (GetParam() == Edition::general) {
            ASSERT_LE(line_text(target, target->cursor_row).size(), 80u);
        }
        // Half of the rounds change the window between writes, so later texts meet other
        // positions, sizes and first lines.
        switch (next(8)) {
            case 0:
                // The top runs from -10 to 29 and the left column from -10 to 89, and height and
                // width may be 0, so windows off the screen and without any text area occur too.
                move_window(target, static_cast<int>(next(40)) - 10,
                            static_cast<int>(next(100)) - 10, static_cast<int>(next(30)),
                            static_cast<int>(next(90)));
                break;
            case 1: set_first_shown(target, static_cast<int>(next(100))); break;
            case 2: scroll_forward_one(target); break;
            case 3: erase(target, static_cast<EraseMode>(1 + next(3))); break;
            default: break;
        }
    }
    // The panic screens (lines too long, the pools used up) were answered by
    // the used-up keyboard script.
    EXPECT_GT(panics(), 0);
    machine_.keyboard->clear();
}

}  // namespace
}  // namespace tarvo::player
