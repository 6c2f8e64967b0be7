/*
 * Tests the modal viewers that let a reader look through a window: one pops a hidden window up
 * over the lesson, the other scrolls the question window in place. A fixture builds the lesson's
 * windows, and each test queues its keys before calling the viewer, because the call returns only
 * after a dismissing key or when there is nothing to show. Two views of the screen are compared:
 * the presented one, as it stood while the viewer waited for a key, and the current one after the
 * viewer has returned. A derived fixture fills the question window beyond its height for the
 * scrolling tests.
 */
#include "player/screen/popup_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/base/ui_strings.h"
#include "player/base/ui_text.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"
#include "tests/harness/screen_fixture.h"

namespace tarvo::player {
namespace {

using machine::Attribute;
using machine::KeyWord;
using testing::key_for_character;
namespace keys = machine::keys;

// The lesson's windows as the lesson loop leaves them: the question window
// with the key-help line below it, the prompt line ready, the directions
// window filled while hidden.
class ViewerTest : public testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        question = create_window({.kind = WindowKind::question_window,
                                  .frame = Frame::with_title,
                                  .title = "LESSON",
                                  .top = 0,
                                  .left = 0,
                                  .height = 24,
                                  .width = 80,
                                  .cursor = CursorStyle::underline});
        key_help = create_window({.kind = WindowKind::key_help_line,
                                  .frame = Frame::none,
                                  .top = 24,
                                  .left = 0,
                                  .height = 1,
                                  .width = 80,
                                  .cursor = CursorStyle::not_placed});
        // Shares row 24 with the key-help line, so only one of the two can be seen there at a
        // time; the tests check which one is flagged as shown.
        prompt = create_window({.kind = WindowKind::lesson_prompt_line,
                                .frame = Frame::none,
                                .top = 24,
                                .left = 0,
                                .height = 1,
                                .width = 80,
                                .cursor = CursorStyle::not_placed});
        // Covers rows 1 to 22, and the frame takes two of them, which leaves 20 text rows starting
        // at row 2.
        directions = create_window({.kind = WindowKind::directions_window,
                                    .frame = Frame::with_title,
                                    .title = "Directions",
                                    .top = 1,
                                    .left = 1,
                                    .height = 22,
                                    .width = 78,
                                    .cursor = CursorStyle::not_placed});
        write_text(key_help, "KEYHELP");
        write_text(prompt, "PROMPT");
        write_lines(directions, 40, "D");
        show_window(question);
        show_window(key_help);
    }
    // Writes lines numbered from 0, such as D0 to D39 for a count of 40. Without the final line
    // feed the cursor stays on the last line; with it the cursor goes to one more, empty line,
    // which the viewer also counts.
    static void write_lines(WindowRecord* window, int count, const std::string& prefix,
                            bool final_line_feed = false) {
        write_text(window, numbered_lines(count, prefix) + (final_line_feed ? "\n" : ""));
    }
    // Brings an expected text to the width of a screen region, where the cells after the text read
    // as blanks: "Q9" at width 4 becomes "Q9" and two blanks. A longer text would be cut.
    static std::string padded(std::string text, std::size_t width) {
        text.resize(width, ' ');
        return text;
    }

    WindowRecord* question = nullptr;
    WindowRecord* key_help = nullptr;
    WindowRecord* prompt = nullptr;
    WindowRecord* directions = nullptr;
};

TEST_F(ViewerTest, APopUpShowsTheWindowOverThePromptLineAndPutsTheLessonBack) {
    // Starts from a passive border, so that the active border found afterwards must have been set
    // by the viewer.
    make_passive(question);
    type_keys({keys::down, keys::down, keys::space});
    EXPECT_EQ(popup_view(directions), 1);
    // While it waited for Space: two lines down, the prompt line below.
    EXPECT_EQ(presented_region(1, 1, 3, 8), "╔═══════\n║D2     \n║D3     ");
    EXPECT_EQ(presented_region(24, 0, 1, 8), "PROMPT  ");
    // Afterwards.
    EXPECT_FALSE(directions->shown);
    // The two users of row 24 have changed places again: the prompt line is hidden and the
    // key-help text is back on the screen.
    EXPECT_FALSE(prompt->shown);
    EXPECT_TRUE(key_help->shown);
    EXPECT_EQ(region(24, 0, 1, 8), "KEYHELP ");
    EXPECT_EQ(question->border_state, border_active);
    EXPECT_EQ(attribute_at(0, 0), colour(Attribute::active_border));
    // The question window holds no text, so blanks here mean that the popped-up window's cells are
    // gone from the screen.
    EXPECT_EQ(region(2, 2, 1, 3), "   ");
    EXPECT_EQ(directions->first_shown, 2);
}

// Checks one key at a time from a chosen first line. Digits act like the movement keys, a page is
// the 20 shown lines, and results stay between 0 and 40 - 20 = 20. Page Down from 5 would reach 25
// and stops at 20; Page Up from 25 gives 5, so a start beyond 20 is not pulled back first. Other
// keys, such as x and F1, change nothing.
TEST_F(ViewerTest, ThePopUpKeysScrollTheWindow) {
    // 40 lines, 20 shown.
    struct Row {
        int first_shown;
        KeyWord key;
        int expected;
    };
    for (Row row :
         {Row{10, keys::home, 0}, Row{10, key_for_character('7'), 0}, Row{10, keys::up, 9},
          Row{0, keys::up, 0}, Row{10, key_for_character('8'), 9}, Row{10, keys::page_up, 0},
          Row{25, keys::page_up, 5}, Row{25, key_for_character('9'), 5}, Row{0, keys::end, 20},
          Row{0, key_for_character('1'), 20}, Row{5, keys::down, 6}, Row{20, keys::down, 20},
          Row{5, key_for_character('2'), 6}, Row{5, keys::page_down, 20},
          Row{0, keys::page_down, 20}, Row{0, key_for_character('3'), 20},
          Row{10, key_for_character('x'), 10}, Row{10, keys::f1, 10}}) {
        set_first_shown(directions, row.first_shown);
        // The Space ends the view after the key under test; first_shown is then read from the
        // window, since closing leaves it alone.
        type_keys({row.key, keys::space});
        ASSERT_EQ(popup_view(directions), 1);
        EXPECT_EQ(directions->first_shown, row.expected)
            << "key " << std::hex << row.key << " from " << std::dec << row.first_shown;
    }
}

TEST_F(ViewerTest, EnterLineFeedEscAndSpaceEachDismiss) {
    for (KeyWord key : {keys::enter, key_for_character('\n'), keys::escape, keys::space}) {
        type_keys({key});
        EXPECT_EQ(popup_view(directions), 1);
        // The script held just this key, so an empty script shows that the viewer took it and
        // closed on it.
        EXPECT_TRUE(machine_.keyboard->used_up()) << std::hex << key;
        EXPECT_FALSE(directions->shown);
    }
}

// The window has neither stored lines nor deferred text. The viewer then returns 0 at once,
// without waiting for a key or giving row 24 to the prompt line.
TEST_F(ViewerTest, AWindowWithNothingToShowIsNotShown) {
    WindowRecord* empty = create_window({.kind = WindowKind::t_window,
                                         .frame = Frame::with_title,
                                         .top = 0,
                                         .left = 0,
                                         .height = 7,
                                         .width = 80,
                                         .cursor = CursorStyle::not_placed});
    type_keys({keys::space});
    EXPECT_EQ(popup_view(empty), 0);
    // The queued Space is still there, which proves that no key was read.
    EXPECT_FALSE(machine_.keyboard->used_up());
    EXPECT_TRUE(key_help->shown);
}

TEST_F(ViewerTest, DeferredTextIsEnoughAndIsReplayedWhenTheWindowIsShown) {
    WindowRecord* help = create_window({.kind = help_window(1),
                                        .frame = Frame::with_title,
                                        .top = 1,
                                        .left = 1,
                                        .height = 22,
                                        .width = 78,
                                        .cursor = CursorStyle::not_placed});
    int replays = 0;
    // Stands for text that has not been written into the window yet. The callback writes it when
    // the viewer asks, and it counts its calls through a reference, so the counter has to outlive
    // the view.
    KeptText kept{.waiting = true, .write = [&](WindowRecord& window) {
                      ++replays;
                      write_text(&window, "replayed");
                  }};
    type_keys({keys::space});
    EXPECT_EQ(popup_view(help, {.kept = kept}), 1);
    // One call only: a second replay would write the text into the window twice.
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(presented_region(2, 2, 1, 8), "replayed");
}

// Both windows hold 40 lines in 20 text rows, so they could scroll. With scrolls set to false Down
// and End are read and ignored, while Space still closes the window; the second window, viewed
// with the default options, moves by one line.
TEST_F(ViewerTest, AHelpWindowWhoseScrollingIsOffIgnoresTheMovementKeys) {
    WindowRecord* f2 = create_window({.kind = help_window(2),
                                      .frame = Frame::with_title,
                                      .top = 1,
                                      .left = 1,
                                      .height = 22,
                                      .width = 78,
                                      .cursor = CursorStyle::not_placed});
    WindowRecord* f3 = create_window({.kind = help_window(3),
                                      .frame = Frame::with_title,
                                      .top = 1,
                                      .left = 1,
                                      .height = 22,
                                      .width = 78,
                                      .cursor = CursorStyle::not_placed});
    write_lines(f2, 40, "F");
    write_lines(f3, 40, "G");
    type_keys({keys::down, keys::end, keys::space});
    EXPECT_EQ(popup_view(f2, {.scrolls = false}), 1);
    EXPECT_EQ(f2->first_shown, 0);
    type_keys({keys::down, keys::space});
    EXPECT_EQ(popup_view(f3), 1);
    EXPECT_EQ(f3->first_shown, 1);
}

// The height becomes the number of lines plus two frame rows, with at most 15 lines shown, and the
// top is chosen so that the window ends on row 23. Three lines give height 5 and top 24 - 5 = 19;
// 15 and 30 lines both give height 17 and top 7.
TEST_F(ViewerTest, TheDWindowIsFittedToItsTextAtTheBottomOfTheScreen) {
    struct Row {
        int lines, height, top;
    };
    for (Row row : {Row{15, 17, 7}, Row{30, 17, 7}, Row{3, 5, 19}}) {
        WindowRecord* d = create_window({.kind = WindowKind::d_window,
                                         .frame = Frame::with_title,
                                         .top = 17,
                                         .left = 0,
                                         .height = 7,
                                         .width = 80,
                                         .cursor = CursorStyle::not_placed});
        write_lines(d, row.lines, "L");
        type_keys({keys::space});
        EXPECT_EQ(popup_view(d), 1);
        EXPECT_EQ(d->height, row.height) << row.lines;
        EXPECT_EQ(d->top, row.top) << row.lines;
        // The text area has to follow the frame when the window is fitted, otherwise text would be
        // painted at the old place.
        EXPECT_EQ(d->inner_height, row.height - 2) << row.lines;
        EXPECT_EQ(d->inner_top, row.top + 1) << row.lines;
        // The next round creates another window of the same kind, so this one is removed first.
        destroy_window(d);
    }
    // Three lines: rows 19 to 23, the prompt line below.
    EXPECT_EQ(presented_region(19, 0, 6, 5), "╔════\n║L0  \n║L1  \n║L2  \n╚════\nPROMP");
}

// With the row fixed only the height is fitted: the window stays at row 2 and shrinks from 7 rows
// to 5. The option holds for that one call, since the next view without it moves the window down
// to 24 - 5 = 19.
TEST_F(ViewerTest, AFixedRowKeepsTheDWindowsTop) {
    WindowRecord* d = create_window({.kind = WindowKind::d_window,
                                     .frame = Frame::with_title,
                                     .top = 17,
                                     .left = 0,
                                     .height = 7,
                                     .width = 80,
                                     .cursor = CursorStyle::not_placed});
    move_window(d, 2, 0, 7, 80);
    write_lines(d, 3, "L");
    type_keys({keys::space});
    popup_view(d, {.d_row_fixed = true});
    EXPECT_EQ(d->top, 2);
    EXPECT_EQ(d->height, 5);
    type_keys({keys::space});
    popup_view(d);
    EXPECT_EQ(d->top, 19);
}

// A window that would cover row 24 is moved up to 24 minus its height, but not above row 0. Top 10
// with height 20 goes to 4; height 25 would give -1 and goes to 0; top 4 with height 20 ends on
// row 23 and stays.
TEST_F(ViewerTest, AWindowReachingTheLastRowIsMovedUp) {
    struct Row {
        int top, height, new_top;
    };
    for (Row row : {Row{10, 20, 4}, Row{3, 25, 0}, Row{4, 20, 4}}) {
        WindowRecord* help = create_window({.kind = help_window(1),
                                            .frame = Frame::with_title,
                                            .top = row.top,
                                            .left = 1,
                                            .height = row.height,
                                            .width = 78,
                                            .cursor = CursorStyle::not_placed});
        write_text(help, "text");
        type_keys({keys::space});
        popup_view(help);
        EXPECT_EQ(help->top, row.new_top) << row.top << "+" << row.height;
        EXPECT_EQ(help->inner_top, row.new_top + 1) << row.top << "+" << row.height;
        destroy_window(help);
    }
}

// The question window holds 60 lines and the cursor on line 60, below them.
class QuestionScrollTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        // The question window is already shown, so writing scrolls it along: the last line with
        // text, 59, ends up on the bottom one of 22 rows.
        write_lines(question, 60, "Q", true);
    }
    // What row 1 showed while the viewer waited for Esc.
    std::string first_row_shown() const { return presented_region(1, 1, 1, 4); }
    // The scroll-help texts a screen shows before any string file is read.
    static ScrollHelpText built_in_help() {
        return {.before_key = ui_text_built_in(UiText::scroll_help_start),
                .after_key = ui_text_built_in(UiText::scroll_help_end)};
    }
};

TEST_F(QuestionScrollTest, TheScrollHelpLineShowsUntilEscAndTheCursorComesBackIntoView) {
    ASSERT_EQ(question->first_shown, 38);  // lines 38 to 59 after writing
    type_keys({keys::home, keys::escape});
    EXPECT_EQ(scroll_question_window(built_in_help()), 1);
    EXPECT_EQ(first_row_shown(), "Q0  ");
    const std::string help_line =
        "     Scrolling - use white arrow keys to scroll - [Esc] to finish scrolling      ";
    // The text before the key name, "[Esc]" and the text after it are joined, and the line is
    // compared over the 80 columns of the row.
    EXPECT_EQ(presented_region(24, 0, 1, 80), help_line.substr(0, 80));
    EXPECT_EQ(presented_attribute(24, 0), colour(Attribute::passive_border));
    // Columns 50 to 54 hold "[Esc]", which stands out in the active border colour; column 55 is
    // the first one after it.
    EXPECT_EQ(presented_attribute(24, 50), colour(Attribute::active_border));
    EXPECT_EQ(presented_attribute(24, 54), colour(Attribute::active_border));
    EXPECT_EQ(presented_attribute(24, 55), colour(Attribute::passive_border));
    // Esc: the help line goes, and line 60 is centred again (60 - 22 / 2).
    EXPECT_FALSE(find_window(WindowKind::scroll_help_line)->shown);
    // Centring on the cursor may go past the limit of the scroll keys, which stop at 61 - 22 = 39.
    EXPECT_EQ(question->first_shown, 49);
}

TEST_F(QuestionScrollTest, TheScrollKeysMoveThroughTheQuestionWindow) {
    // 61 lines counted (the cursor's line included), 22 shown.
    struct Row {
        int first_shown;
        KeyWord key;
        int expected;
    };
    for (Row row :
         {Row{10, keys::home, 0}, Row{10, key_for_character('7'), 0}, Row{10, keys::up, 9},
          Row{0, keys::up, 0}, Row{10, machine::make_key(117, 0), 9}, Row{0, keys::page_up, 0},
          Row{10, keys::page_up, 0}, Row{30, key_for_character('9'), 8}, Row{0, keys::end, 39},
          Row{0, key_for_character('1'), 39}, Row{10, keys::down, 11}, Row{39, keys::down, 39},
          Row{10, machine::make_key(96, 0), 11}, Row{10, keys::page_down, 32},
          Row{30, key_for_character('3'), 39}, Row{39, keys::page_down, 39},
          Row{10, machine::make_key(0, 224), 10}, Row{10, key_for_character('x'), 10}}) {
        set_first_shown(question, row.first_shown);
        type_keys({row.key, keys::escape});
        ASSERT_EQ(scroll_question_window(built_in_help()), 1);
        // Reads the presented screen rather than first_shown, because Esc has already moved the
        // window back to the cursor by the time the call returns.
        EXPECT_EQ(first_row_shown(), padded("Q" + std::to_string(row.expected), 4))
            << "key " << std::hex << row.key << " from " << std::dec << row.first_shown;
    }
}

TEST_F(QuestionScrollTest, TheGeneralEditionTakesTheHelpTextsFromItsStrings) {
    type_keys({keys::escape});
    scroll_question_window({.before_key = "<69>", .after_key = "<70>"});
    // The viewer adds "[Esc]" between the two texts itself, and the rest of the row is blank.
    EXPECT_EQ(presented_region(24, 0, 1, 16), "<69>[Esc]<70>   ");
}

TEST_F(QuestionScrollTest, TheRussianEditionHasTheHelpTextsBuiltIn) {
    start_screen(Edition::russian);
    // The question window is created again after the change of edition, and the fixture's pointer
    // now refers to this one.
    question = create_window({.kind = WindowKind::question_window,
                              .frame = Frame::with_title,
                              .title = "LESSON",
                              .top = 0,
                              .left = 0,
                              .height = 24,
                              .width = 80,
                              .cursor = CursorStyle::underline});
    show_window(question);
    // Sized so that the highest string number is still a valid index. Entries 69 and 70 get texts
    // that must not appear in the help line.
    std::vector<std::string> strings(last_used_string + 1);
    strings[69] = "unused";
    strings[70] = "unused";
    set_ui_strings(strings);
    type_keys({keys::escape});
    scroll_question_window({.before_key = ui_text(UiText::scroll_help_start),
                            .after_key = ui_text(UiText::scroll_help_end)});
    EXPECT_EQ(presented_region(24, 0, 1, 16), "     Scrolling -");
    // Empties the strings again, so that the two marker texts do not stay behind.
    set_ui_strings({});
}

}  // namespace
}  // namespace tarvo::player
