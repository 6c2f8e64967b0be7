/*
 * Checks the text windows of the player through what a user would see and what the window record
 * holds. A typical test creates a window, which starts hidden, writes text to it, shows it, and
 * then compares characters and colours read back from the screen with a drawn picture of the
 * expected cells. Window records, line pools, the screen, its counters and the panic message are
 * shared state, so the order of calls matters: the window shown last lies on top, and a kind can
 * be used again only when its window is gone. Loops that reuse a kind therefore destroy the window
 * or start the screen anew in each round.
 */
#include "player/screen/windows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/machine/bios_video.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/screen/heap_faults.h"
#include "player/screen/popup_viewer.h"
#include "player/screen/screen_counters.h"
#include "player/screen/text_writer.h"
#include "tests/harness/screen_fixture.h"

namespace tarvo::player {
namespace {

using machine::Attribute;

// Helpers shared by the tests. An ASSERT inside a helper leaves only that helper, so the calling
// test goes on after a failed write and may report follow-on failures.
class WindowsTest : public testing::ScreenFixture {
protected:
    static void write_numbered_lines(WindowRecord* window, int count, const std::string& prefix) {
        ASSERT_EQ(write_text(window, numbered_lines(count, prefix)), 1);
    }
    // Fills the text area exactly, using the inner size the window has at this moment. A window
    // resized afterwards would have lines of the old length.
    static void fill_rows(WindowRecord* window, char letter) {
        std::string text;
        for (int i = 0; i < window->inner_height; ++i) {
            // The break goes between rows and not after the last one, so an area of 10 rows gets 9
            // breaks and exactly 10 lines.
            if (i > 0) text += '\n';
            text += std::string(window->inner_width, letter);
        }
        ASSERT_EQ(write_text(window, text), 1);
    }
    // The default of 50 columns spans the three staggered windows of the overlap test, which
    // together reach from column 0 to column 49.
    static std::string row_of(int row, int width = 50) { return region(row, 0, 1, width); }
};

// A border takes one cell on each side, so types 1 and 2 turn top 2, left 5, 10 by 20 into a text
// area at 3, 6 of 8 by 18. Types 3 and 4 have no border and keep the outer rectangle. Only type 1
// carries a scroll bar and a title.
TEST_F(WindowsTest, FrameTypeDecidesTextAreaBorderScrollBarAndTitle) {
    struct Row {
        int frame_type;
        int inner_top, inner_left, inner_height, inner_width;
        int border_state;
        bool scroll_bar, has_title;
    };
    for (Row row : {Row{1, 3, 6, 8, 18, border_active, true, true},
                    Row{2, 3, 6, 8, 18, border_active, false, false},
                    Row{3, 2, 5, 10, 20, border_none, false, false},
                    Row{4, 2, 5, 10, 20, border_none, false, false}}) {
        // The title is passed for every type, which shows that types 2 to 4 drop it instead of
        // failing.
        WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                              .frame = Frame{row.frame_type},
                                              .title = "Title",
                                              .top = 2,
                                              .left = 5,
                                              .height = 10,
                                              .width = 20,
                                              .cursor = CursorStyle::underline});
        ASSERT_NE(window, nullptr) << row.frame_type;
        EXPECT_EQ(window->inner_top, row.inner_top) << row.frame_type;
        EXPECT_EQ(window->inner_left, row.inner_left) << row.frame_type;
        EXPECT_EQ(window->inner_height, row.inner_height) << row.frame_type;
        EXPECT_EQ(window->inner_width, row.inner_width) << row.frame_type;
        EXPECT_EQ(window->border_state, row.border_state) << row.frame_type;
        EXPECT_EQ(window->scroll_bar, row.scroll_bar) << row.frame_type;
        EXPECT_EQ(window->title.has_value(), row.has_title) << row.frame_type;
        // Creation alone puts nothing on the screen; show_window is a separate step.
        EXPECT_FALSE(window->shown);
        EXPECT_EQ(window->attribute, colour(Attribute::normal_text));
        // The next round asks for the same kind, which would be refused while this window exists.
        destroy_window(window);
    }
}

// The values sit just outside both ends of the valid range, 0 and 5, and further away, -1 and 100.
TEST_F(WindowsTest, AFrameTypeOutsideOneToFourGivesNoWindow) {
    for (int frame_type : {0, 5, -1, 100}) {
        EXPECT_EQ(create_window({.kind = WindowKind::directions_window,
                                 .frame = Frame{frame_type},
                                 .top = 0,
                                 .left = 0,
                                 .height = 5,
                                 .width = 5,
                                 .cursor = CursorStyle::not_placed}),
                  nullptr)
            << frame_type;
    }
    // A refused call must leave no window registered under the kind. It also raises no panic, in
    // contrast to running out of memory, which returns the same null pointer but does.
    EXPECT_EQ(find_window(WindowKind::directions_window), nullptr);
    EXPECT_EQ(panics(), 0);
}

// Callers may pass on the null result of a failed create_window without checking it. Operations
// with a result report 0 or false, and the screen stays as it was.
TEST_F(WindowsTest, EveryOperationOnNoWindowDoesNothing) {
    // The whole screen of 25 rows by 80 columns is kept, so a stray write in any place shows up at
    // the end.
    std::string before = region(0, 0, 25, 80);
    show_window(nullptr);
    hide_window(nullptr);
    move_window(nullptr, 1, 1, 5, 5);
    redraw_window(nullptr);
    set_cursor(nullptr, 5, 5);
    EXPECT_EQ(set_first_shown(nullptr, 0), 0);
    scroll_back_one(nullptr);
    scroll_forward_one(nullptr);
    EXPECT_FALSE(place_cursor(nullptr));
    clear_window(nullptr);
    erase(nullptr, EraseMode::to_end_of_window);
    set_attribute(nullptr, 0x70);
    set_title(nullptr, "x");
    make_active(nullptr);
    make_passive(nullptr);
    EXPECT_EQ(write_text(nullptr, "text"), 0);
    // The hex escape ends before the x, which is not a hex digit, so the string holds five
    // characters: t, e, the byte 2, x and t.
    EXPECT_EQ(write_marked_text(nullptr, "te\x02xt"), 0);
    EXPECT_EQ(popup_view(nullptr), 0);
    destroy_window(nullptr);
    EXPECT_EQ(region(0, 0, 25, 80), before);
}

// The second request differs in frame and position, so the kind alone causes the refusal. Once the
// first window is destroyed, the very same request succeeds.
TEST_F(WindowsTest, AKindOfAnExistingWindowIsNotGivenTwice) {
    // The kind is the window's line pool: two windows could not share it.
    WindowRecord* first = create_window({.kind = WindowKind::directions_window,
                                         .frame = Frame::with_title,
                                         .top = 0,
                                         .left = 0,
                                         .height = 5,
                                         .width = 5,
                                         .cursor = CursorStyle::not_placed});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(create_window({.kind = WindowKind::directions_window,
                             .frame = Frame::none,
                             .top = 5,
                             .left = 5,
                             .height = 5,
                             .width = 5,
                             .cursor = CursorStyle::not_placed}),
              nullptr);
    destroy_window(first);
    EXPECT_NE(create_window({.kind = WindowKind::directions_window,
                             .frame = Frame::none,
                             .top = 5,
                             .left = 5,
                             .height = 5,
                             .width = 5,
                             .cursor = CursorStyle::not_placed}),
              nullptr);
}

// A serial lies between 1 and 255, so a thousand creations must hand out numbers again. The ten
// windows that stay alive hold theirs all the while, and the allocation has to step over them.
TEST_F(WindowsTest, SerialsOfExistingWindowsStayDistinctAndNeverZero) {
    // Ten windows live through a thousand others being created and destroyed.
    std::vector<WindowRecord*> kept;
    for (int kind = 100; kind < 110; ++kind) {
        kept.push_back(create_window({.kind = WindowKind{kind},
                                      .frame = Frame::none,
                                      .top = 0,
                                      .left = 0,
                                      .height = 1,
                                      .width = 1,
                                      .cursor = CursorStyle::not_placed,
                                      .follow_cursor = false}));
    }
    // The kind 200 lies outside the kept range 100 to 109 and is free again at the end of each
    // round.
    for (int round = 0; round < 1000; ++round) {
        WindowRecord* window = create_window({.kind = WindowKind{200},
                                              .frame = Frame::none,
                                              .top = 0,
                                              .left = 0,
                                              .height = 1,
                                              .width = 1,
                                              .cursor = CursorStyle::not_placed,
                                              .follow_cursor = false});
        // These checks are fatal because the lines after them read the record; going on with a
        // null pointer would crash the test run.
        ASSERT_NE(window, nullptr);
        ASSERT_GE(window->serial, 1);
        ASSERT_LE(window->serial, 255);
        for (WindowRecord* other : kept) ASSERT_NE(window->serial, other->serial) << round;
        destroy_window(window);
    }
    // After the counter has wrapped, overlapping windows still keep their own cells.
    WindowRecord* lower = create_window({.kind = help_window(7),
                                         .frame = Frame::none,
                                         .top = 0,
                                         .left = 0,
                                         .height = 3,
                                         .width = 10,
                                         .cursor = CursorStyle::not_placed,
                                         .follow_cursor = false});
    WindowRecord* upper = create_window({.kind = help_window(8),
                                         .frame = Frame::none,
                                         .top = 1,
                                         .left = 5,
                                         .height = 1,
                                         .width = 10,
                                         .cursor = CursorStyle::not_placed,
                                         .follow_cursor = false});
    // The lower window covers columns 0 to 9 of rows 0 to 2, the upper one columns 5 to 14 of row
    // 1. They share columns 5 to 9 of row 1, the cells that change hands below.
    write_text(lower, "llllllllll\nllllllllll\nllllllllll");
    write_text(upper, "uuuuuuuuuu");
    show_window(lower);
    show_window(upper);
    EXPECT_EQ(row_of(1, 15), "llllluuuuuuuuuu");
    hide_window(upper);
    // Columns 5 to 9 return to the lower window's letters, while columns 10 to 14 had no window
    // beneath and become blank.
    EXPECT_EQ(row_of(1, 15), "llllllllll     ");
}

// The limit follows from the serials: one byte without the value 0 leaves 255 numbers. The panic
// window already exists and takes one of them, so the loop over kinds 100 to 353 adds the
// remaining 254.
TEST_F(WindowsTest, With255WindowsNoFurtherOneCanBeMade) {
    std::set<int> serials{find_window(WindowKind::panic_window)->serial};
    for (int kind = 100; kind < 354; ++kind) {
        WindowRecord* window = create_window({.kind = WindowKind{kind},
                                              .frame = Frame::none,
                                              .top = 0,
                                              .left = 0,
                                              .height = 1,
                                              .width = 1,
                                              .cursor = CursorStyle::not_placed,
                                              .follow_cursor = false});
        ASSERT_NE(window, nullptr) << kind;
        serials.insert(window->serial);
    }
    // A set drops duplicates, so the size 255 proves that no two windows share a serial.
    EXPECT_EQ(serials.size(), 255u);
    EXPECT_EQ(serials.count(0), 0u);
    dismiss_panic_screen();
    // Dismissing the panic screen must not free a serial: had the panic window gone away, 254
    // windows would remain and this call would succeed.
    EXPECT_EQ(create_window({.kind = WindowKind{400},
                             .frame = Frame::none,
                             .top = 0,
                             .left = 0,
                             .height = 1,
                             .width = 1,
                             .cursor = CursorStyle::not_placed,
                             .follow_cursor = false}),
              nullptr);
    // Running out of serials is reported with the same message as a failed allocation of the
    // window record, the first row of the next test.
    EXPECT_EQ(last_panic_message(), "WN1: Out of memory (RAM)");
}

// Creation allocates the record, then the title, then the first page, and each step has its own
// message number. Letting 0, 1 or 2 allocations succeed makes exactly the next one fail.
TEST_F(WindowsTest, NoMemoryForTheRecordTitleOrFirstPageGivesNoWindow) {
    struct Row {
        int successes;
        const char* message;
    };
    for (Row row : {Row{0, "WN1: Out of memory (RAM)"}, Row{1, "WN2: Out of memory (RAM)"},
                    Row{2, "WN3: Out of memory (RAM)"}}) {
        dismiss_panic_screen();
        fail_window_heap_allocations_after(row.successes);
        // The window needs a frame with a title here, because without one there would be no title
        // allocation between the record and the page.
        EXPECT_EQ(create_window({.kind = WindowKind::directions_window,
                                 .frame = Frame::with_title,
                                 .title = "Title",
                                 .top = 0,
                                 .left = 0,
                                 .height = 5,
                                 .width = 20,
                                 .cursor = CursorStyle::not_placed}),
                  nullptr);
        fail_window_heap_allocations_after(-1);
        EXPECT_EQ(last_panic_message(), row.message);
        // Whichever step failed, the pieces made before it must not be left behind as a window
        // that can be found by its kind.
        EXPECT_EQ(find_window(WindowKind::directions_window), nullptr);
    }
}

// The text is written while the window is hidden and has to appear when it is shown. The picture
// starts at the window's own corner, row 1 and column 2, so its columns are screen columns 2 to
// 13.
TEST_F(WindowsTest, ShowingPaintsFrameCentredTitleAndTextInTheirColours) {
    WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                          .frame = Frame::with_title,
                                          .title = "Dir",
                                          .top = 1,
                                          .left = 2,
                                          .height = 5,
                                          .width = 12,
                                          .cursor = CursorStyle::not_placed});
    write_text(window, "abc\nde");
    show_window(window);
    // Title: S = inner_left - 1 + (10 - 3) / 2 = 5: a blank at 5, "Dir" at 6 to 8, a blank at 9.
    EXPECT_EQ(region(1, 2, 5, 12),
              "╔══ Dir ═══╗\n"
              "║abc       ║\n"
              "║de        ║\n"
              "║          ║\n"
              "╚══════════╝");
    EXPECT_EQ(attribute_at(1, 2), colour(Attribute::active_border));
    EXPECT_EQ(attribute_at(3, 13), colour(Attribute::active_border));
    // The title colour covers the two blanks around the title as well as its three letters, so
    // columns 5 to 9 are all checked.
    for (int col = 5; col <= 9; ++col)
        EXPECT_EQ(attribute_at(1, col), colour(Attribute::window_title));
    // Row 2 from column 3 is the first text row: column 3 holds a written letter, column 12 the
    // last cell of the area, which no text reached.
    EXPECT_EQ(attribute_at(2, 3), colour(Attribute::normal_text));
    EXPECT_EQ(attribute_at(2, 12), colour(Attribute::normal_text));  // the fill after the text
    // Text written while shown appears at once.
    write_text(window, "f");
    EXPECT_EQ(region(3, 3, 1, 10), "def       ");
}

// Display types 0, 2 and 4 share one set of colours, types 3 and 5 another, and type 1 has its
// own.
TEST_F(WindowsTest, AttributesFollowTheDisplayType) {
    // Active border, passive border, window title, normal text by display type.
    struct Row {
        int display_type;
        std::uint8_t active, passive, title, normal;
    };
    for (Row row : {Row{0, 0x0F, 0x07, 0x07, 0x07}, Row{1, 0x3E, 0x36, 0x3F, 0x3F},
                    Row{2, 0x0F, 0x07, 0x07, 0x07}, Row{3, 0x6D, 0x7E, 0x5C, 0x18},
                    Row{4, 0x0F, 0x07, 0x07, 0x07}, Row{5, 0x6D, 0x7E, 0x5C, 0x18}}) {
        // The window is not destroyed at the end of a round although the kind is used again, so
        // the test relies on start_screen to clear away the earlier windows.
        start_screen(Edition::general, row.display_type);
        WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                              .frame = Frame::with_title,
                                              .title = "T",
                                              .top = 0,
                                              .left = 0,
                                              .height = 4,
                                              .width = 10,
                                              .cursor = CursorStyle::not_placed});
        write_text(window, "x");
        show_window(window);
        EXPECT_EQ(attribute_at(0, 0), row.active) << row.display_type;
        // The title "T" has its leading blank at 1 - 1 + (8 - 1) / 2 = 3, which puts the letter
        // itself in column 4.
        EXPECT_EQ(attribute_at(0, 4), row.title) << row.display_type;
        EXPECT_EQ(attribute_at(1, 1), row.normal) << row.display_type;
        // Column 1 holds the written x and column 2 only the fill behind it; both must have the
        // colour of normal text.
        EXPECT_EQ(attribute_at(1, 2), row.normal) << row.display_type;
        make_passive(window);
        // The bottom right corner changes colour at once, without another show_window, and the
        // text inside is still there afterwards.
        EXPECT_EQ(attribute_at(3, 9), row.passive) << row.display_type;
        EXPECT_EQ(region(1, 1, 1, 1), "x") << row.display_type;
    }
}

// Each window is shifted by 3 rows and 10 columns against the one before: a covers rows 0 to 9 and
// columns 0 to 29, b rows 3 to 12 and columns 10 to 39, c rows 6 to 15 and columns 20 to 49.
TEST_F(WindowsTest, HidingTheTopOfThreeOverlappingWindowsShowsTheOthersFromTheirText) {
    WindowRecord* a = create_window({.kind = help_window(7),
                                     .frame = Frame::none,
                                     .top = 0,
                                     .left = 0,
                                     .height = 10,
                                     .width = 30,
                                     .cursor = CursorStyle::not_placed,
                                     .follow_cursor = false});
    WindowRecord* b = create_window({.kind = help_window(8),
                                     .frame = Frame::none,
                                     .top = 3,
                                     .left = 10,
                                     .height = 10,
                                     .width = 30,
                                     .cursor = CursorStyle::not_placed,
                                     .follow_cursor = false});
    WindowRecord* c = create_window({.kind = help_window(9),
                                     .frame = Frame::none,
                                     .top = 6,
                                     .left = 20,
                                     .height = 10,
                                     .width = 30,
                                     .cursor = CursorStyle::not_placed,
                                     .follow_cursor = false});
    fill_rows(a, 'a');
    fill_rows(b, 'b');
    fill_rows(c, 'c');
    show_window(a);
    show_window(b);
    show_window(c);
    const std::string blank10(10, ' ');
    // The three rows sample different depths of overlap. Row 7 crosses all three windows, row 12
    // only b and c, and row 14 only c.
    EXPECT_EQ(row_of(7), std::string(10, 'a') + std::string(10, 'b') + std::string(30, 'c'));
    EXPECT_EQ(row_of(12), blank10 + std::string(10, 'b') + std::string(30, 'c'));
    EXPECT_EQ(row_of(14), std::string(20, ' ') + std::string(30, 'c'));

    hide_window(c);
    EXPECT_FALSE(c->shown);
    // With c gone, b gets back columns 20 to 39, while columns 40 to 49 had nothing beneath and
    // turn blank. On row 14 nothing is left at all.
    EXPECT_EQ(row_of(7), std::string(10, 'a') + std::string(30, 'b') + blank10);
    EXPECT_EQ(row_of(12), blank10 + std::string(30, 'b') + blank10);
    EXPECT_EQ(row_of(14), std::string(50, ' '));

    // Shown again, it is on top again; showing a shown window brings it up.
    show_window(c);
    EXPECT_EQ(row_of(7), std::string(10, 'a') + std::string(10, 'b') + std::string(30, 'c'));
    show_window(a);
    // The order from bottom to top is now b, c, a. Window a takes columns 0 to 29, and c keeps 30
    // to 49, which hides the rest of b.
    EXPECT_EQ(row_of(7), std::string(30, 'a') + std::string(20, 'c'));
    // Raising a changes nothing on row 12, since a ends at row 9.
    EXPECT_EQ(row_of(12), blank10 + std::string(10, 'b') + std::string(30, 'c'));
}

// The old place is columns 5 to 12 and the new one 7 to 14, so they overlap. Only columns 5 and 6
// are given up and have to be cleaned, and the picture starts at column 5 to include them.
TEST_F(WindowsTest, AWindowMovedTwoColumnsRightLeavesNoStaleCells) {
    WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                          .frame = Frame::plain,
                                          .top = 2,
                                          .left = 5,
                                          .height = 4,
                                          .width = 8,
                                          .cursor = CursorStyle::not_placed});
    write_text(window, "xy");
    show_window(window);
    move_window(window, 2, 7, 4, 8);
    // The move recomputes the text area from the new corner: the border adds 1 to left 7 and to
    // top 2.
    EXPECT_EQ(window->inner_left, 8);
    EXPECT_EQ(window->inner_top, 3);
    EXPECT_EQ(region(2, 5, 4, 10),
              "  ╔══════╗\n"
              "  ║xy    ║\n"
              "  ║      ║\n"
              "  ╚══════╝");
    // A blank character could still carry the border's colour, so the attributes of the two
    // vacated columns are checked as well.
    for (int row = 2; row < 6; ++row) {
        EXPECT_EQ(attribute_at(row, 5), colour(Attribute::normal_text)) << row;
        EXPECT_EQ(attribute_at(row, 6), colour(Attribute::normal_text)) << row;
    }
}

// The same move as before, now over a window full of dots. The vacated columns 5 and 6 must show
// the lower window's text instead of blanks.
TEST_F(WindowsTest, AMovedWindowUncoversTheWindowBelowFromItsText) {
    WindowRecord* background = create_window({.kind = WindowKind::menu_window,
                                              .frame = Frame::none,
                                              .top = 0,
                                              .left = 0,
                                              .height = 25,
                                              .width = 80,
                                              .cursor = CursorStyle::not_placed,
                                              .follow_cursor = false});
    fill_rows(background, '.');
    WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                          .frame = Frame::plain,
                                          .top = 2,
                                          .left = 5,
                                          .height = 4,
                                          .width = 8,
                                          .cursor = CursorStyle::not_placed});
    write_text(window, "xy");
    // The background is shown first; in the other order it would cover the small window
    // completely.
    show_window(background);
    show_window(window);
    move_window(window, 2, 7, 4, 8);
    // The picture covers columns 4 to 15: three dots, the box in columns 7 to 14, and one dot
    // behind it.
    EXPECT_EQ(region(2, 4, 4, 12),
              "...╔══════╗.\n"
              "...║xy    ║.\n"
              "...║      ║.\n"
              "...╚══════╝.");
}

// The record must follow a move even when nothing is painted. The border takes one cell per side,
// so 7 by 30 at 4, 6 gives an area of 5 by 28 at 5, 7.
TEST_F(WindowsTest, MovingAHiddenWindowPaintsNothingAndResizesTheTextArea) {
    WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                          .frame = Frame::with_title,
                                          .top = 2,
                                          .left = 5,
                                          .height = 10,
                                          .width = 20,
                                          .cursor = CursorStyle::not_placed});
    std::string before = region(0, 0, 25, 80);
    move_window(window, 4, 6, 7, 30);
    EXPECT_EQ(region(0, 0, 25, 80), before);
    EXPECT_EQ(window->inner_top, 5);
    EXPECT_EQ(window->inner_left, 7);
    EXPECT_EQ(window->inner_height, 5);
    EXPECT_EQ(window->inner_width, 28);
}

TEST_F(WindowsTest, TheScrollBarThumbFollowsTheShownPartOfTheText) {
    // '#' thumb, '|' edge: the right frame column from the first to the last edge row.
    struct Row {
        int top, lines, first_shown;
        const char* edge;
    };
    for (Row row : {Row{0, 1, 0, "||||||||||"},        // one line: no thumb
                    Row{0, 11, 0, "||||||||||"},       // all but one line fit: no thumb
                    Row{0, 20, 0, "######||||"},       // length 10/20*12 = 6
                    Row{0, 20, 5, "|||######|"},       // w = 5/20*12 = 3
                    Row{0, 20, 10, "|||||####|"},      // at the end: w 6 - 1, cut by w+i+2 < 11
                    Row{5, 20, 10, "|||||#####"},      // lower down the thumb stays off the corner
                    Row{0, 1000, 0, "#|||||||||"}}) {  // at least one cell
        WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                              .frame = Frame::with_title,
                                              .top = row.top,
                                              .left = 0,
                                              .height = 12,
                                              .width = 10,
                                              .cursor = CursorStyle::not_placed});
        write_numbered_lines(window, row.lines, "L");
        show_window(window);
        // Each round sets the first shown line itself, so the expected thumb does not depend on
        // where writing and showing left the window.
        set_first_shown(window, row.first_shown);
        std::string edge;
        // The window is 12 rows high, so the edge between the corners is the 10 rows from top + 1
        // to top + 10, in column 9.
        for (int r = row.top + 1; r <= row.top + 10; ++r) {
            std::uint8_t c = machine::cell_character(machine::read_cell(r, 9));
            // A cell that is neither thumb nor edge becomes a question mark, so a failure shows at
            // which row the column was damaged.
            edge += c == 219 ? '#' : c == 186 ? '|' : '?';
        }
        EXPECT_EQ(edge, row.edge) << row.lines << " lines from " << row.first_shown;
        // A thumb that runs too far would overwrite a corner of the frame, which the ten edge rows
        // alone would not reveal.
        EXPECT_EQ(machine::cell_character(machine::read_cell(row.top + 11, 9)), 188);
        EXPECT_EQ(machine::cell_character(machine::read_cell(row.top, 9)), 187);
        destroy_window(window);
    }
}

// The text area has 10 rows. A cursor line one row outside it moves the text by one line, a line
// further away is centred, and a line already shown moves nothing.
TEST_F(WindowsTest, SetCursorScrollsAFollowCursorWindowToTheCursorLine) {
    WindowRecord* window = create_window({.kind = WindowKind::question_window,
                                          .frame = Frame::with_title,
                                          .top = 0,
                                          .left = 0,
                                          .height = 12,
                                          .width = 40,
                                          .cursor = CursorStyle::underline});
    write_numbered_lines(window, 100, "L");
    show_window(window);
    set_first_shown(window, 0);
    reset_screen_counters();

    set_cursor(window, 50, 0);  // far: centred, 50 - 10 / 2
    EXPECT_EQ(window->first_shown, 45);
    EXPECT_EQ(region(6, 1, 1, 4), "L50 ");

    set_cursor(window, 55, 0);  // just below the last shown row: one line
    EXPECT_EQ(window->first_shown, 46);
    EXPECT_EQ(screen_counters().bios_scrolls, 1u);
    EXPECT_EQ(region(1, 1, 1, 4), "L46 ");
    // Only the last row is new after this scroll, so both ends are read: the first row for the
    // moved cells, the last for the freshly painted line.
    EXPECT_EQ(region(10, 1, 1, 4), "L55 ");

    set_cursor(window, 45, 0);  // just above: one line back
    EXPECT_EQ(window->first_shown, 45);
    EXPECT_EQ(screen_counters().bios_scrolls, 2u);
    EXPECT_EQ(region(1, 1, 1, 4), "L45 ");
    EXPECT_EQ(region(10, 1, 1, 4), "L54 ");

    set_cursor(window, 50, 3);  // shown already: no scrolling
    EXPECT_EQ(window->first_shown, 45);
    set_cursor(window, 3, 0);  // centring stops at line 0
    EXPECT_EQ(window->first_shown, 0);
    EXPECT_EQ(region(1, 1, 1, 4), "L0  ");
}

TEST_F(WindowsTest, SetCursorLeavesAWindowWithoutFollowCursorWhereItIs) {
    WindowRecord* window = create_window({.kind = WindowKind::question_window,
                                          .frame = Frame::with_title,
                                          .top = 0,
                                          .left = 0,
                                          .height = 12,
                                          .width = 40,
                                          .cursor = CursorStyle::underline,
                                          .follow_cursor = false});
    write_numbered_lines(window, 100, "L");
    show_window(window);
    set_cursor(window, 80, 2);
    EXPECT_EQ(window->first_shown, 0);
    EXPECT_EQ(window->cursor_row, 80);
    EXPECT_EQ(window->cursor_col, 2);
}

// The accepted range is 0 up to and including the line count. Its upper end is useful as it shows
// an empty area, so the limit is not the last line, 7, but 8.
TEST_F(WindowsTest, SetFirstShownIsRefusedOutsideTheText) {
    WindowRecord* window = create_window({.kind = WindowKind::question_window,
                                          .frame = Frame::with_title,
                                          .top = 0,
                                          .left = 0,
                                          .height = 6,
                                          .width = 20,
                                          .cursor = CursorStyle::underline});
    write_numbered_lines(window, 8, "L");
    show_window(window);
    EXPECT_EQ(set_first_shown(window, 9), 0);
    EXPECT_EQ(set_first_shown(window, -1), 0);
    // The first shown line is still 0 although 8 lines were written into an area of 4 rows: the
    // window was hidden while they were written. A refused call leaves the value as it was.
    EXPECT_EQ(window->first_shown, 0);
    EXPECT_EQ(set_first_shown(window, 3), 1);
    EXPECT_EQ(region(1, 1, 1, 3), "L3 ");
    EXPECT_EQ(set_first_shown(window, 8), 1);  // exactly the line count: an empty text area
    EXPECT_EQ(region(1, 1, 4, 18), std::string(18, ' ') + "\n" + std::string(18, ' ') + "\n" +
                                       std::string(18, ' ') + "\n" + std::string(18, ' '));
}

TEST_F(WindowsTest, OneLineScrollsStopAtTheEndsOfTheText) {
    WindowRecord* window = create_window({.kind = WindowKind::question_window,
                                          .frame = Frame::with_title,
                                          .top = 0,
                                          .left = 0,
                                          .height = 6,
                                          .width = 20,
                                          .cursor = CursorStyle::underline});
    write_numbered_lines(window, 6, "L");
    show_window(window);
    set_first_shown(window, 0);
    scroll_back_one(window);
    EXPECT_EQ(window->first_shown, 0);
    scroll_forward_one(window);
    scroll_forward_one(window);
    scroll_forward_one(window);  // 2 + 4 rows reach the 6 lines
    EXPECT_EQ(window->first_shown, 2);
    EXPECT_EQ(region(1, 1, 4, 2), "L2\nL3\nL4\nL5");
    scroll_back_one(window);
    EXPECT_EQ(region(1, 1, 4, 2), "L1\nL2\nL3\nL4");
}

// A BIOS scroll moves a whole rectangle of cells and would drag along the cells of a window lying
// on top. A partly covered window therefore has to repaint its own visible cells.
TEST_F(WindowsTest, ScrollingUnderAnotherWindowLeavesThatWindowAlone) {
    WindowRecord* question = create_window({.kind = WindowKind::question_window,
                                            .frame = Frame::none,
                                            .top = 0,
                                            .left = 0,
                                            .height = 10,
                                            .width = 40,
                                            .cursor = CursorStyle::underline});
    // The cover lies on rows 5 and 6, columns 10 to 19, in the middle of the question window, and
    // is shown after it so that it is on top.
    WindowRecord* cover = create_window({.kind = WindowKind::d_window,
                                         .frame = Frame::none,
                                         .top = 5,
                                         .left = 10,
                                         .height = 2,
                                         .width = 10,
                                         .cursor = CursorStyle::not_placed,
                                         .follow_cursor = false});
    write_text(cover, "COVERCOVER\ncovercover");
    show_window(question);
    show_window(cover);
    // The counter is reset after both windows are on the screen, so it counts only what the
    // following write causes.
    reset_screen_counters();
    std::string text;
    for (int i = 0; i < 15; ++i) text += "line " + std::to_string(i) + "\n";
    write_text(question, text);
    EXPECT_EQ(region(5, 10, 2, 10), "COVERCOVER\ncovercover");
    EXPECT_EQ(screen_counters().bios_scrolls, 0u);
    // Rows 0 to 9 show lines 5 to 14, the last line stored.
    EXPECT_EQ(question->first_shown, 5);
    EXPECT_EQ(region(0, 0, 1, 8), "line 5  ");
    EXPECT_EQ(region(5, 0, 1, 12), "line 10   CO");
    EXPECT_EQ(region(9, 0, 1, 8), "line 14 ");
}

// Clearing resets text, cursor and scroll position together and gives the memory of the lines back
// to the pool, yet the window stays shown and can be written to again.
TEST_F(WindowsTest, ClearingReleasesThePoolAndEmptiesTheText) {
    WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                          .frame = Frame::with_title,
                                          .top = 0,
                                          .left = 0,
                                          .height = 6,
                                          .width = 20,
                                          .cursor = CursorStyle::underline});
    write_numbered_lines(window, 8, "L");
    show_window(window);
    set_cursor(window, 7, 2);
    // Pool 23 holds this window's lines. It must contain something before the clearing, or the
    // count of 0 afterwards would prove nothing.
    ASSERT_GT(pool_block_count(23), 0);
    clear_window(window);
    EXPECT_EQ(pool_block_count(23), 0);
    EXPECT_EQ(window->cursor_row, 0);
    EXPECT_EQ(window->cursor_col, 0);
    EXPECT_EQ(window->line_count, 0);
    EXPECT_EQ(window->first_shown, 0);
    EXPECT_EQ(region(1, 1, 1, 18), std::string(18, ' '));
    EXPECT_FALSE(line_has_cells(window, 0));
    // The line store is usable again.
    write_text(window, "new");
    EXPECT_EQ(region(1, 1, 1, 4), "new ");

    hide_window(window);
    // The flag is set by hand to show that clearing resets it on a hidden window too.
    window->has_content = true;
    clear_window(window);
    EXPECT_FALSE(window->has_content);
}

TEST_F(WindowsTest, EraseModesCutBlankOrEmptyAroundTheCursor) {
    struct Row {
        EraseMode mode;
        int cursor_col;
        const char *line0, *line1;
        int line_count, cursor_col_after;
    };
    // Erasing to the end of the window removes the lines below as well, so the count drops from 3
    // to 1. Erasing from the start blanks the cells before the cursor, columns 0 to 2 for column
    // 3, and leaves the cursor at the line's end, 6; it never lengthens the line.
    for (Row row : {Row{EraseMode::to_end_of_line, 3, "abc", "ghij", 3, 3},
                    Row{EraseMode::to_end_of_line, 10, "abcdef", "ghij", 3, 10},
                    Row{EraseMode::to_end_of_window, 3, "abc", "", 1, 3},
                    Row{EraseMode::start_of_line_to_cursor, 3, "   def", "ghij", 3, 6},
                    Row{EraseMode::start_of_line_to_cursor, 10, "      ", "ghij", 3, 6}}) {
        WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                              .frame = Frame::with_title,
                                              .top = 0,
                                              .left = 0,
                                              .height = 6,
                                              .width = 20,
                                              .cursor = CursorStyle::underline});
        write_text(window, "abcdef\nghij\nklm");
        show_window(window);
        set_attribute(window, colour(Attribute::reverse_text));
        // The column is set after the write, which left the cursor behind the last line. Column 10
        // is accepted as it is, although the line has only 6 characters.
        set_cursor(window, 0, row.cursor_col);
        erase(window, row.mode);
        EXPECT_EQ(line_text(window, 0), row.line0) << static_cast<int>(row.mode);
        EXPECT_EQ(line_text(window, 1), row.line1) << static_cast<int>(row.mode);
        EXPECT_EQ(window->line_count, row.line_count) << static_cast<int>(row.mode);
        EXPECT_EQ(window->cursor_col, row.cursor_col_after) << static_cast<int>(row.mode);
        // The screen shows the line as it is now.
        EXPECT_EQ(region(1, 1, 1, 6), (std::string(row.line0) + "      ").substr(0, 6));
        destroy_window(window);
    }
}

// Blanks get the attribute the window has at the time of erasing, not that of the text they
// replace. The cursor's own column is not erased: with the cursor at 2, columns 0 and 1 change and
// column 2 keeps its colour.
TEST_F(WindowsTest, EraseFromTheStartBlanksInTheWindowsAttribute) {
    WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                          .frame = Frame::with_title,
                                          .top = 0,
                                          .left = 0,
                                          .height = 6,
                                          .width = 20,
                                          .cursor = CursorStyle::underline});
    write_text(window, "abcdef\n\nx");
    set_attribute(window, colour(Attribute::reverse_text));
    set_cursor(window, 0, 2);
    erase(window, EraseMode::start_of_line_to_cursor);
    EXPECT_EQ(line_attribute(window, 0, 0), colour(Attribute::reverse_text));
    EXPECT_EQ(line_attribute(window, 0, 2), colour(Attribute::normal_text));
    set_cursor(window, 1, 4);  // a line without cells is left alone
    erase(window, EraseMode::start_of_line_to_cursor);
    EXPECT_FALSE(line_has_cells(window, 1));
    // The cursor stays at 4 here, whereas on a line with cells the same mode moves it to the end
    // of the line.
    EXPECT_EQ(window->cursor_col, 4);
}

// The border colour follows the active or passive state, while the title keeps its own colour in
// both. A new title is centred afresh, and border cells replace what is left of the old one.
TEST_F(WindowsTest, ActiveAndPassiveFramesAndANewTitleRepaintTheTopEdge) {
    WindowRecord* window = create_window({.kind = WindowKind::question_window,
                                          .frame = Frame::with_title,
                                          .title = "A long title",
                                          .top = 0,
                                          .left = 0,
                                          .height = 5,
                                          .width = 20,
                                          .cursor = CursorStyle::underline});
    show_window(window);
    // S = 1 - 1 + (18 - 12) / 2 = 3.
    EXPECT_EQ(region(0, 0, 1, 20), "╔══ A long title ══╗");
    // No call to make_active comes first, because a window with a border is active from its
    // creation.
    make_passive(window);
    EXPECT_EQ(window->border_state, border_passive);
    EXPECT_EQ(attribute_at(0, 0), colour(Attribute::passive_border));
    // Column 19 is the right edge. A check of the corner alone would miss a repaint that stops at
    // the top edge.
    EXPECT_EQ(attribute_at(2, 19), colour(Attribute::passive_border));
    EXPECT_EQ(attribute_at(0, 4), colour(Attribute::window_title));
    make_active(window);
    EXPECT_EQ(attribute_at(4, 0), colour(Attribute::active_border));

    set_title(window, "Short");  // S = 0 + (18 - 5) / 2 = 6
    // "Short" needs columns 6 to 12 with its blanks, while the old title took 3 to 16. The cells
    // on both sides must be border again.
    EXPECT_EQ(region(0, 0, 1, 20), "╔═════ Short ══════╗");

    WindowRecord* plain = create_window({.kind = WindowKind::t_window,
                                         .frame = Frame::with_title,
                                         .top = 10,
                                         .left = 0,
                                         .height = 5,
                                         .width = 20,
                                         .cursor = CursorStyle::underline});
    show_window(plain);
    set_title(plain, "Ignored");  // only a window that has a title gets a new one
    EXPECT_FALSE(plain->title.has_value());
    EXPECT_EQ(region(10, 0, 1, 20), "╔══════════════════╗");
}

// The area is 8 - 2 = 6 columns wide, so only 6 of the 12 letters fit. The two blanks beside them
// then fall on the corners of the frame.
TEST_F(WindowsTest, ATitleLongerThanTheTextAreaIsCutToItsWidth) {
    WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                          .frame = Frame::with_title,
                                          .title = "ABCDEFGHIJKL",
                                          .top = 0,
                                          .left = 0,
                                          .height = 3,
                                          .width = 8,
                                          .cursor = CursorStyle::underline});
    show_window(window);
    // Cut to 6 characters: S = 1 - 1 + 0 = 0, the blanks at 0 and 7.
    EXPECT_EQ(region(0, 0, 1, 8), " ABCDEF ");
    // One column more than the window's width is read, to show that nothing is painted to its
    // right.
    EXPECT_EQ(region(1, 0, 1, 9), "║      ║ ");
}

// Destroying works on a window that is still shown; hiding it first is not required. Record, lines
// and painted cells all go in the one call.
TEST_F(WindowsTest, DestroyingAShownWindowTakesItOffTheScreenAndReleasesItsPool) {
    WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                          .frame = Frame::with_title,
                                          .top = 0,
                                          .left = 0,
                                          .height = 5,
                                          .width = 20,
                                          .cursor = CursorStyle::underline});
    write_text(window, "text");
    show_window(window);
    destroy_window(window);
    EXPECT_EQ(find_window(WindowKind::directions_window), nullptr);
    EXPECT_EQ(pool_block_count(23), 0);
    // Finding no character other than blanks and the row breaks that region adds means that the
    // area is empty.
    EXPECT_EQ(region(0, 0, 5, 20).find_first_not_of(" \n"), std::string::npos);
}

// Only the kind is given, so the other settings take their defaults. Destroying one window must
// not affect the answer for the other.
TEST_F(WindowsTest, AWindowExistsFromItsCreationUntilItIsDestroyed) {
    WindowRecord* first = create_window({.kind = WindowKind::directions_window});
    WindowRecord* second = create_window({.kind = WindowKind::d_window});
    EXPECT_TRUE(window_exists(first));
    EXPECT_TRUE(window_exists(second));
    destroy_window(first);
    // The pointer still has its old value after the destruction, so a caller that kept it can
    // learn that its window is gone.
    EXPECT_FALSE(window_exists(first));
    EXPECT_TRUE(window_exists(second));
    EXPECT_FALSE(window_exists(nullptr));
}

TEST_F(WindowsTest, PlaceCursorPutsTheHardwareCursorAtTheTextCursor) {
    WindowRecord* window = create_window({.kind = WindowKind::question_window,
                                          .frame = Frame::with_title,
                                          .top = 2,
                                          .left = 3,
                                          .height = 10,
                                          .width = 30,
                                          .cursor = CursorStyle::block});
    write_text(window, "ab\ncd");
    show_window(window);
    EXPECT_TRUE(place_cursor(window));
    EXPECT_EQ(machine::bios_cursor_row(), 3 + 1);
    EXPECT_EQ(machine::bios_cursor_col(), 4 + 2);
    // The shape comes from the cursor style the window was created with, here the block.
    EXPECT_EQ(machine::bios_cursor_shape(), machine::video_settings().block_cursor);
}

// Closing has to undo what the windows changed on the display: cells, colours, cursor position,
// cursor shape and palette. The window is still shown at that moment and was not destroyed before.
TEST_F(WindowsTest, ClosingTheWindowSystemRestoresTheScreen) {
    start_screen(Edition::general, 3);
    // The register is changed first so that its value at the end shows a real reset.
    machine::bios_set_palette_register(5, 0x2A);
    WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                          .frame = Frame::with_title,
                                          .title = "T",
                                          .top = 0,
                                          .left = 0,
                                          .height = 5,
                                          .width = 20,
                                          .cursor = CursorStyle::underline});
    show_window(window);
    close_windows();
    EXPECT_EQ(region(0, 0, 25, 80).find_first_not_of(" \n"), std::string::npos);
    // Two opposite corners are checked, one where the window was and one it never touched, so the
    // whole screen has to be recoloured.
    EXPECT_EQ(attribute_at(0, 0), 0x07);
    EXPECT_EQ(attribute_at(24, 79), 0x07);
    EXPECT_EQ(machine::bios_cursor_row(), 0);
    EXPECT_EQ(machine::bios_cursor_col(), 0);
    EXPECT_EQ(machine::bios_cursor_shape(), machine::video_settings().startup_cursor_shape);
    EXPECT_EQ(machine::bios_palette_register(5), 5);
    // In the standard palette, register 5 holds its own number, but 6 holds 20 and 15 holds 63. A
    // reset that simply stored each register's number would pass the check above and fail here.
    EXPECT_EQ(machine::bios_palette_register(6), 20);
    EXPECT_EQ(machine::bios_palette_register(15), 63);
}

// Positions beyond the screen, even negative ones, are valid. The window reaches over the right
// and lower edges first and over the upper and left ones after the move; painting must skip the
// cells outside and not wrap them onto another row.
TEST_F(WindowsTest, WindowsPartlyOffTheScreenPaintOnlyTheirVisibleCells) {
    WindowRecord* window = create_window({.kind = WindowKind::directions_window,
                                          .frame = Frame::with_title,
                                          .title = "Title",
                                          .top = 20,
                                          .left = 70,
                                          .height = 10,
                                          .width = 20,
                                          .cursor = CursorStyle::underline});
    write_text(window, "0123456789abcdefghij\n\n\n\nrow five");
    show_window(window);
    // The title starts at S = 71 - 1 + (18 - 5) / 2 = 76.
    EXPECT_EQ(region(20, 70, 1, 10), "╔═════ Tit");
    EXPECT_EQ(region(21, 70, 1, 10), "║012345678");
    // Text area from row -2, column -4: line 4 on row 2, its first four
    // characters off the screen; the right edge in column 14.
    move_window(window, -3, -5, 10, 20);
    EXPECT_EQ(region(0, 0, 3, 15),
              "              ║\n"
              "              ║\n"
              "five          ║");
    // Hiding clips in the same way. The blank screen also shows that the move left nothing behind
    // at the old place near the lower right corner.
    hide_window(window);
    EXPECT_EQ(region(0, 0, 25, 80).find_first_not_of(" \n"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::player
