// The window and display directives: switches, SIZE, D, CUR, TOP, CLE, M,
// POP, IM, TYP, DELAY.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/machine/report.h"
#include "lesson/panic.h"
#include "player/directives/author_windows.h"
#include "player/directives/directive_context.h"
#include "player/directives/pause.h"
#include "player/directives/t_window_layout.h"
#include "tests/player/directives/directive_fixture.h"

namespace tarvo::player {
namespace {

class WindowDirectivesTest : public testing::DirectiveFixture {
protected:
    // Zero-based screen position with the frame included. The defaulted comparison covers all four
    // numbers, so a single EXPECT_EQ checks the whole placement.
    struct Place {
        int top, left, height, width;
        bool operator==(const Place&) const = default;
    };
    static Place place_of(const WindowRecord* window) {
        return {window->top, window->left, window->height, window->width};
    }
    // Writes `text` on a line of its own in the question window; answers what the line shows.
    std::string shown_in_question(std::string_view text) {
        // Each call takes a fresh row, because next_line_ goes up once the line has been read.
        // Text left by an earlier refused directive therefore can't mix with the line now being
        // checked.
        set_cursor(question, next_line_, 0);
        EXPECT_EQ(put_text(question, text), 1);
        return line_of(question, next_line_++);
    }
    int next_line_ = 0;
};

TEST_F(WindowDirectivesTest, SizeFormsPlaceTheWindowAndBadOnesAreShown) {
    struct Case {
        std::string_view directive;
        bool handled;
        Place place;  // of help window F1, which starts at 1, 1, 22 x 78
    };
    // Directive numbers count from 1 and name the bottom-right corner inclusively, while Place
    // counts from 0 and holds a size. F1 starts with its bottom at 23 and its right edge at 79 in
    // directive terms. So "5 10" gives top 4, left 9, height 23 - 5 + 1 = 19 and width 79 - 10 + 1
    // = 70. A signed number is added to the present edge: "+2 -1" moves top 2 to 4 and left 2 to
    // 1.
    const Case cases[] = {
        {"<SIZE f1 5 10>", true, {4, 9, 19, 70}},  // bottom-right corner kept
        {"<SIZE f1 5 10 20 60>", true, {4, 9, 16, 51}},
        {"<SIZE f1 +2 -1>", true, {3, 0, 20, 79}},
        {"<SIZE f1 5,,20,60>", true, {4, 1, 16, 59}},  // two commas: the left stays
        {"<SIZE f1 1 1 +1 +1>", true, {0, 0, 24, 80}},
        {"<SIZE f1 1 1 30 99>", true, {0, 0, 25, 80}},    // bottom and right clamped
        {"<SIZE f1 -5 1 -25 -90>", true, {0, 0, 2, 2}},   // corner minus stops at 1
        {"<SIZE f1 20 10 5 60>", false, {1, 1, 22, 78}},  // bottom above top
        {"<SIZE f1 5 x>", false, {1, 1, 22, 78}},
        {"<SIZE f1 5 10 20 x>", false, {1, 1, 22, 78}},
    };
    for (const Case& c : cases) {
        // Every case must start from the default placement, so the window left by the previous
        // case is removed first.
        destroy_window(find_window(help_window(1)));
        std::string shown = shown_in_question(c.directive);
        // A directive that is carried out leaves nothing on the line; a refused one appears there
        // as plain text.
        EXPECT_EQ(shown, c.handled ? "" : std::string(c.directive)) << c.directive;
        WindowRecord* f1 = find_window(help_window(1));
        // The window has to exist even after a refused SIZE: naming F1 creates it, and the bad
        // numbers then leave it at its default place.
        ASSERT_NE(f1, nullptr) << c.directive;
        EXPECT_EQ(place_of(f1), c.place) << c.directive;
    }
}

// With no window name SIZE means the current window, here the question window. That one can't be
// resized, so even well-formed numbers come out as text and the full 24 x 80 placement stays.
TEST_F(WindowDirectivesTest, SizeWithoutANameInTheQuestionWindowIsShown) {
    EXPECT_EQ(shown_in_question("<SIZE 5 5>"), "<SIZE 5 5>");
    EXPECT_EQ(shown_in_question("<SIZE>"), "<SIZE>");
    EXPECT_EQ(place_of(question), (Place{0, 0, 24, 80}));
}

TEST_F(WindowDirectivesTest, SizeOfTheCurrentWindowMovesIt) {
    // F3 makes help window 3 current, so the nameless SIZE acts on it and not on the window handed
    // to put_text. Rows 3 to 10 give height 8, columns 3 to 40 give width 38.
    ASSERT_EQ(put_text(question, "<F3><SIZE 3 3 10 40>"), 1);
    EXPECT_EQ(place_of(find_window(help_window(3))), (Place{2, 2, 8, 38}));
}

TEST_F(WindowDirectivesTest, SizeOfAShownWindowShowsItAgainAtItsNewPlace) {
    WindowRecord* f1 = author_window_or_create(1);
    show_window(f1);
    ASSERT_EQ(put_text(question, "<SIZE f1 3 3 10 40>"), 1);
    EXPECT_TRUE(f1->shown);
    // substr counts bytes, not cells: the double vertical line takes three bytes in UTF-8, so this
    // compares exactly one screen cell.
    EXPECT_EQ(screen_row(2).substr(0, 3), "\u2551");  // question frame; F1 starts at column 2
    // Cell 0 is the question frame, cell 1 a blank, and cell 2 the top-left corner of F1, which
    // shows that the screen was redrawn and not just the record changed.
    EXPECT_TRUE(screen_row(2).starts_with("\u2551 \u2554")) << screen_row(2);
}

// Explicit numbers mark the T window as placed by the author. LOW and HIGH, in either letter case,
// clear that mark again and set a five-row window: rows 19 to 23 for LOW, 0 to 4 for HIGH.
TEST_F(WindowDirectivesTest, SizeLowAndHighPutTheTWindowOnFixedRows) {
    ASSERT_EQ(put_text(question, "<SIZE t 3 1 10 80>"), 1);
    EXPECT_TRUE(t_window_placed());
    ASSERT_EQ(put_text(question, "<SIZE t low>"), 1);
    EXPECT_EQ(place_of(t_window()), (Place{19, 0, 5, 80}));
    EXPECT_FALSE(t_window_placed());
    ASSERT_EQ(put_text(question, "<SIZE t HIGH>"), 1);
    EXPECT_EQ(place_of(t_window()), (Place{0, 0, 5, 80}));
}

TEST_F(WindowDirectivesTest, DWithARowFixesItsTopRow) {
    struct Case {
        std::string_view directive;
        int top;
    };
    // Rows count from 1, so 5 gives top 4. Both ends are clamped: 0 is treated like 1, and 30 ends
    // at row 23.
    const Case cases[] = {{"<D 0>", 0}, {"<D 1>", 0}, {"<D 5>", 4}, {"<D 30>", 23}};
    for (const Case& c : cases) {
        // The flag is cleared before each case so that the check below proves this directive set
        // it, not the one before.
        directive_state().windows.d_window_fixed_row = false;
        ASSERT_EQ(put_text(question, c.directive), 1);
        ASSERT_NE(d_window(), nullptr);
        EXPECT_EQ(d_window()->top, c.top) << c.directive;
        // The text area starts one row below the top because the frame takes the first row.
        EXPECT_EQ(d_window()->inner_top, c.top + 1) << c.directive;
        EXPECT_TRUE(directive_state().windows.d_window_fixed_row) << c.directive;
        EXPECT_EQ(current_window(), d_window());
    }
}

TEST_F(WindowDirectivesTest, EachDStartsAFreshMessage) {
    // Bold is left switched on here on purpose, to see whether it leaks into the next message.
    ASSERT_EQ(put_text(question, "<D><BO>first"), 1);
    EXPECT_EQ(line_of(d_window(), 0), "first");
    EXPECT_FALSE(directive_state().windows.d_window_fixed_row);
    EXPECT_EQ(d_window()->top, 17);
    ASSERT_EQ(put_text(nullptr, "<D>second"), 1);
    EXPECT_EQ(line_of(d_window(), 0), "second");
    EXPECT_EQ(attribute_at(d_window(), 0, 0), colour(machine::Attribute::normal_text));
}

TEST_F(WindowDirectivesTest, LeavingTheDWindowPopsItUpWhenItHasContent) {
    // The key must be queued first: Q leaves the D window in the middle of put_text, and the
    // pop-up waits for its key inside that call. A used-up keyboard proves that the wait took
    // place.
    type_keys({machine::keys::space});
    ASSERT_EQ(put_text(question, "<D>message<Q>back"), 1);
    EXPECT_TRUE(machine_.keyboard->used_up());
    EXPECT_FALSE(d_window()->shown);
    EXPECT_EQ(line_of(question, 0), "back");
}

TEST_F(WindowDirectivesTest, DelayPausesForItsTimeOnTheClock) {
    struct Case {
        std::string_view directive;
        std::uint64_t ticks;
    };
    // Whole seconds and hundredths are converted separately, 1,193,180 ticks for a second and
    // 11,932 for a hundredth. So 1.5 is 1,193,180 + 596,600 = 1,789,780 ticks. One digit after the
    // point means tenths: 0.1 is 10 hundredths, not 1. A bare DELAY is accepted but waits for
    // nothing.
    const Case cases[] = {
        {"<DELAY 1.5>", 1'193'180 + 50 * 11'932},
        {"<DELAY .05>", 5 * 11'932},
        {"<DELAY 2.345>", 2 * 1'193'180},  // three digits after the point count nothing
        {"<DELAY 0.1>", 10 * 11'932},
        {"<DELAY 2>", 2 * 1'193'180},
        {"<DELAY>", 0},
    };
    for (const Case& c : cases) {
        // The clock adds up its waits, so it is set back before each case.
        machine_.clock->reset_waited();
        EXPECT_EQ(shown_in_question(c.directive), "");
        EXPECT_EQ(machine_.clock->waited_ns(), nanoseconds_of_ticks(c.ticks)) << c.directive;
    }
}

TEST_F(WindowDirectivesTest, DelayOffSilencesLaterDelaysUntilOn) {
    ASSERT_EQ(put_text(question, "<DELAY OFF><DELAY 2>"), 1);
    EXPECT_EQ(machine_.clock->waited_ns(), 0u);
    ASSERT_EQ(put_text(question, "<DELAY on><DELAY 1>"), 1);  // ON is exact
    EXPECT_EQ(machine_.clock->waited_ns(), 0u);
    ASSERT_EQ(put_text(question, "<DELAY ON><DELAY 1>"), 1);
    // Exactly one second in total: the two silenced delays before it added nothing, which is why
    // the clock needs no reset in this test.
    EXPECT_EQ(machine_.clock->waited_ns(), 1'000'000'000u);
}

TEST_F(WindowDirectivesTest, TypewriterOutputPausesAfterEachCharacterUntilOff) {
    ASSERT_EQ(put_text(question, "<TYP q>abc"), 1);
    EXPECT_EQ(line_of(question, 0), "abc");
    // One pause of 5 hundredths follows each of the three characters, and the TYP directive itself
    // costs none. The conversion to nanoseconds is done per pause and then multiplied, so rounding
    // matches three separate waits.
    EXPECT_EQ(machine_.clock->waited_ns(), 3 * nanoseconds_of_ticks(5 * ticks_per_hundredth));
    machine_.clock->reset_waited();
    // Typewriter mode is still on from the previous call. The new pause of 20 hundredths applies
    // to "d" alone, because OFF comes before "ef".
    ASSERT_EQ(put_text(question, "<SET TYP 20>d<TYP q OFF>ef"), 1);
    EXPECT_EQ(line_of(question, 0), "abcdef");
    EXPECT_EQ(machine_.clock->waited_ns(), nanoseconds_of_ticks(20 * ticks_per_hundredth));
}

TEST_F(WindowDirectivesTest, CursorMovesByNumberSignAndMark) {
    ASSERT_EQ(put_text(question, "<CUR 3 5>"), 1);
    EXPECT_EQ(question->cursor_row, 2);
    EXPECT_EQ(question->cursor_col, 4);
    EXPECT_TRUE(directive_state().windows.cursor_placed);
    // The mark remembers row 2, column 4. From there +2 gives row 4, while -10 would give column
    // -6 and stops at 0.
    ASSERT_EQ(put_text(question, "<M spot><CUR +2 -10>"), 1);
    EXPECT_EQ(question->cursor_row, 4);
    EXPECT_EQ(question->cursor_col, 0);
    // The unknown mark neither moves the cursor nor appears as text. SPOT then finds the mark set
    // as "spot", so letter case doesn't count.
    ASSERT_EQ(put_text(question, "<CUR never><CUR SPOT>"), 1);  // an unknown mark stays put
    EXPECT_EQ(question->cursor_row, 2);
    EXPECT_EQ(question->cursor_col, 4);
    ASSERT_EQ(put_text(question, "<CUR 1 x>"), 1);
    // The refused directive is written where the cursor stands, at column 4, hence the four
    // leading blanks.
    EXPECT_EQ(line_of(question, 2), "    <CUR 1 x>");
}

TEST_F(WindowDirectivesTest, CursorOfAFarRowScrollsTheWindowToIt) {
    // Following is switched off so that the scrolling seen below must come from CUR itself, which
    // has to leave this setting as it found it.
    question->follow_cursor = false;
    ASSERT_EQ(put_text(question, "<CUR 60 1>"), 1);
    EXPECT_EQ(question->cursor_row, 59);
    EXPECT_GT(question->first_shown, 0);
    EXPECT_FALSE(question->follow_cursor);  // restored
    EXPECT_GE(question->line_count, 59);
}

// CUR accepts numbers, signed steps and mark names in the same position, so a name starting with a
// digit or sign could not be told from a number.
TEST_F(WindowDirectivesTest, MarkNamesMustNotStartWithADigitOrSign) {
    EXPECT_EQ(shown_in_question("<M 1st>"), "<M 1st>");
    EXPECT_EQ(shown_in_question("<M +x>"), "<M +x>");
    EXPECT_EQ(shown_in_question("<M>"), "<M>");
    EXPECT_EQ(shown_in_question("<M ok>"), "");
}

TEST_F(WindowDirectivesTest, TopScrollsToALineAndNeedsOne) {
    std::string lines;
    for (int i = 0; i < 50; ++i) lines += "line\n";
    ASSERT_EQ(put_text(question, lines), 1);
    ASSERT_EQ(put_text(question, "<TOP 10>"), 1);
    EXPECT_EQ(question->first_shown, 9);
    // The first step goes from 9 to 14, and the second would go far below zero but stops at the
    // first line.
    ASSERT_EQ(put_text(question, "<TOP +5><TOP -100>"), 1);
    EXPECT_EQ(question->first_shown, 0);
    ASSERT_EQ(put_text(question, "<TOP f5 3>"), 1);  // a window that does not exist: nothing
    ASSERT_EQ(put_text(question, "<TOP f5>"), 1);    // ... whatever the line argument
    // Unlike SIZE, which creates the help window it names, TOP must not bring F5 into being.
    EXPECT_EQ(find_window(help_window(5)), nullptr);
    ASSERT_EQ(put_text(question, "<TOP>"), 1);
    EXPECT_EQ(line_of(question, 50), "<TOP>");
}

TEST_F(WindowDirectivesTest, ClearErasesToTheEndOfTheLineOrWindowOrFromTheStart) {
    // CUR 1 4 puts the cursor on column 3, so LINE erases from "d" onwards and leaves the second
    // line untouched.
    ASSERT_EQ(put_text(directions, "abcdef\nsecond<CUR 1 4><CLE LINE>"), 1);
    EXPECT_EQ(line_of(directions, 0), "abc");
    EXPECT_EQ(line_of(directions, 1), "second");
    ASSERT_EQ(put_text(directions, "<CUR 2 3><CLE>"), 1);
    EXPECT_EQ(line_of(directions, 1), "se");
    EXPECT_EQ(directions->line_count, 2);
    // LEFT erases the cells before the cursor, here only column 0, and replaces them with blanks
    // so that "bc" keeps its place. The cursor ends at column 3, behind the remaining text.
    ASSERT_EQ(put_text(directions, "<CUR 1 2><CLE dir LINE LEFT>"), 1);
    EXPECT_EQ(line_of(directions, 0), " bc");
    EXPECT_EQ(directions->cursor_col, 3);
    EXPECT_TRUE(directions->has_content);
}

TEST_F(WindowDirectivesTest, BlankClearsTheNamedOrCurrentWindow) {
    ASSERT_EQ(put_text(directions, "text"), 1);
    ASSERT_EQ(put_text(question, "<BLA dir>"), 1);
    EXPECT_EQ(directions->line_count, 0);
    ASSERT_EQ(put_text(question, "gone<BLA quiz>"), 1);  // any word starting with q
    EXPECT_EQ(question->line_count, 0);
}

TEST_F(WindowDirectivesTest, ImportShowsAFileLineByLineAndRefusesToSwitch) {
    // BO works inside an imported file, but a window switch or another import comes out as text.
    // The last line names the file itself, so carrying it out would import without end.
    write_dos_text("notes.txt", "line one\n<BO>bold<BO>\n<Q>stay\n<IM notes.txt>\n");
    ASSERT_EQ(put_text(directions, "<IM notes.txt>end"), 1);
    EXPECT_EQ(line_of(directions, 0), "line one");
    EXPECT_EQ(line_of(directions, 1), "bold");
    EXPECT_EQ(attribute_at(directions, 1, 0), colour(machine::Attribute::bold_text));
    EXPECT_EQ(line_of(directions, 2), "<Q>stay");
    EXPECT_EQ(line_of(directions, 3), "<IM notes.txt>");
    // Each file line ends its window line, so text after the directive continues on the line below
    // the import.
    EXPECT_EQ(line_of(directions, 4), "end");
    EXPECT_FALSE(directive_state().output.import_active);
    EXPECT_EQ(current_window(), directions);
}

TEST_F(WindowDirectivesTest, ImportLooksInTheLessonDirectoryAndShowsAMissingFile) {
    write_dos_text("TARVO/C1/words.txt", "word\n");
    set_lesson_location("O:", "\\TARVO\\C1");
    // The first name is found through the lesson location set above. The second exists nowhere,
    // and its directive is shown on the line after the imported text.
    ASSERT_EQ(put_text(question, "<IM q words.txt><IM nothing.txt>"), 1);
    EXPECT_EQ(line_of(question, 0), "word");
    EXPECT_EQ(line_of(question, 1), "<IM nothing.txt>");
}

// Counts the entries of /proc/self/fd, which exists on Linux. The iterator holds a descriptor of
// its own while it runs, so only the difference between two calls means anything, not the number
// itself.
int open_descriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

TEST_F(WindowDirectivesTest, AnImportThatFailsMidwayClosesItsFileAndEnds) {
    write_dos_text("three.txt", "one\ntwo\nthree\n");
    // The directions window's first block of lines has room for one more line,
    // and the block table has no entry left for a second block.
    for (int i = 0; i < 22; ++i) ASSERT_EQ(put_text(directions, "x\n"), 1);
    ASSERT_EQ(put_text(question, "start\n"), 1);
    machine::set_failure_reporter([](std::string_view) {});  // "NO MEMORY BLOCK"
    // Takes 4000-byte blocks until the pool refuses, so that the import can't get memory for
    // further lines. All are taken under owner 1, which lets pool_release(1) give them back at
    // once.
    while (pool_alloc(1, 4000)) {
    }
    // Taken just before the import, so that a file left open by the failure would show as a higher
    // count afterwards.
    int descriptors = open_descriptors();
    wait_ms(1);
    type_keys({machine::keys::escape});
    ASSERT_EQ(put_text(question, "<IM dir three.txt>"), 1);
    EXPECT_EQ(last_panic_message(), "WN7B The author wrote too large script.: Out of memory (RAM)");
    // The text was meant for the directions window, but the failed directive is shown in the
    // question window, where it was written.
    EXPECT_EQ(line_of(question, 1), "<IM dir three.txt>");
    EXPECT_FALSE(directive_state().output.import_active);
    EXPECT_EQ(open_descriptors(), descriptors);
    pool_release(1);
    // The reporter outlives this test, so the silent one is taken out again.
    machine::set_failure_reporter({});
}

TEST_F(WindowDirectivesTest, PopShowsAnAuthorWindowUntilDismissed) {
    ASSERT_EQ(put_text(directions, "read me"), 1);
    // POP waits inside put_text, so Enter has to be queued beforehand. One key is enough, since
    // the POP of a window that doesn't exist waits for nothing.
    type_keys({machine::keys::enter});
    ASSERT_EQ(put_text(question, "<POP dir><POP f9>"), 1);
    EXPECT_TRUE(machine_.keyboard->used_up());
    EXPECT_FALSE(directions->shown);
    EXPECT_EQ(line_of(question, 0), "<POP f9>");  // no such window
}

}  // namespace
}  // namespace tarvo::player
