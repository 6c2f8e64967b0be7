// A task's texts on the screen: directions, T-window lines, questions and
// feedback.
#include "player/exercise/task_display.h"

#include <gtest/gtest.h>

#include "common/machine/keyboard.h"
#include "player/exercise/run_task.h"
#include "player/screen/windows.h"
#include "tests/harness/lesson_fixture.h"

namespace tarvo::testing {
namespace {

using namespace player;
namespace keys = machine::keys;

class TaskDisplayTest : public LessonFixture {
protected:
    // Opens the lesson with praise off but, unlike TaskRunFixture, without <NOD>, so a test can
    // let feedback go to the D window. The check is EXPECT_NE because ASSERT_NE cannot be used in
    // a function that returns a value.
    TaskRecord* lesson(std::string_view tasks) {
        TaskRecord* task = open(std::string("@ <NOPR>\n") + std::string(tasks));
        EXPECT_NE(task, nullptr);
        return task;
    }
};

TEST_F(TaskDisplayTest, OneDirectionsLineHasNoNewlineAndSeveralEachHaveOne) {
    type_keys({keys::space, keys::space});  // the directions pop up twice
    // The first task has one directions line and the second has two; the cursor position after
    // each shows whether line ends were written.
    TaskRecord* one = lesson("#1\n! Only line\n? Q\n+ a\n#2 <COMP>\n! First\n! Second\n? Q\n+ a\n");
    show_directions(*one);
    WindowRecord* directions = find_window(WindowKind::directions_window);
    EXPECT_EQ(directions->cursor_row, 0);
    EXPECT_EQ(directions->cursor_col, 10);  // after "Only line" and its blank
    // The window record found above is used again for the second task: its cursor fields are read
    // afresh after this call.
    show_directions(*finish_and_next(one));
    // Two lines, each with its newline, leave the cursor at the start of the third row.
    EXPECT_EQ(directions->cursor_row, 2);
    EXPECT_EQ(directions->cursor_col, 0);
    EXPECT_TRUE(any_screen_has("Second"));
}

// The T window takes its height from the text: three lines and one row above and below make 5. The
// question window gives up that space and starts at row 5; its 18 rows end at row 22, just above
// the message line on row 23.
TEST_F(TaskDisplayTest, ThreeTextLinesMakeAFiveRowTWindowAtTheTop) {
    TaskRecord* task = lesson("#1\n/ one\n/ two\n/ three\n? Q\n+ a\n");
    show_texts(*task, session.current_lesson);
    WindowRecord* t = find_window(WindowKind::t_window);
    WindowRecord* question = find_window(WindowKind::question_window);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->top, 0);
    EXPECT_EQ(t->height, 5);
    EXPECT_EQ(question->inner_top, 5);
    EXPECT_EQ(question->inner_height, 18);
    EXPECT_NE(row_of(screen_text(), 1).find("one"), std::string::npos);
}

// /BLANK is obeyed as a command and not printed. It clears what the lines before it wrote, so only
// the text after it is left.
TEST_F(TaskDisplayTest, BlankEmptiesTheTWindowUnderComp) {
    TaskRecord* task = lesson("#1 <COMP>\n/ old text\n/BLANK\n/ new text\n? Q\n+ a\n");
    show_texts(*task, session.current_lesson);
    std::string screen = screen_text();
    EXPECT_EQ(screen.find("old text"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("BLANK"), std::string::npos);
    EXPECT_NE(screen.find("new text"), std::string::npos);
}

// Both tasks have <COMP>, but number 0 gets no heading. The second call also shows that the window
// is emptied first, since the text of task 0 is gone.
TEST_F(TaskDisplayTest, CompHeadsTheQuestionExceptInTaskZero) {
    TaskRecord* task = lesson("#0 <COMP>\n? Zero\n+ a\n#7 <COMP>\n? Seven\n+ a\n");
    show_questions(*task);
    EXPECT_EQ(screen_text().find("Question"), std::string::npos);
    show_questions(*finish_and_next(task));
    std::string screen = screen_text();
    EXPECT_NE(screen.find(" Question 7"), std::string::npos);
    EXPECT_EQ(screen.find("Zero"), std::string::npos);  // the window was cleared
    // The answer starts one blank in, on the line after the question.
    WindowRecord* question = find_window(WindowKind::question_window);
    EXPECT_EQ(question->cursor_col, 1);
}

// <CUR 1 20> counts rows and columns from 1, while the window record counts from 0, hence 0 and
// 19. The usual move to the next line after a question must not happen here, or the answer would
// be typed in the wrong place.
TEST_F(TaskDisplayTest, AQuestionEndingInCurLeavesTheCursorThere) {
    TaskRecord* task = lesson("#1\n? Fill in: <CUR 1 20>\n+ a\n");
    show_questions(*task);
    WindowRecord* question = find_window(WindowKind::question_window);
    EXPECT_EQ(question->cursor_row, 0);
    EXPECT_EQ(question->cursor_col, 19);
}

TEST_F(TaskDisplayTest, FeedbackWithDGoesToTheDWindowWhichPopsUp) {
    answer("a");
    type_keys({keys::space});  // dismisses the D window
    // No <NOD> here: the feedback goes to the D window, which waits for the space queued above.
    // The & line continues the feedback of the entry before it.
    TaskRecord* task = lesson("#1 <D>\n? Q\n+ a ; Well done\n& Second line\n");
    EXPECT_EQ(run_task(session, *task), TaskOutcome::answered_at(1));
    // The D window has been taken down by the time run_task returns, so the text is looked for in
    // a screen shown during the run.
    std::string shown = screen_with("Well done");
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.find("Second line"), std::string::npos);
    WindowRecord* d = find_window(WindowKind::d_window);
    ASSERT_NE(d, nullptr);
    // The window is hidden, not destroyed: its record can still be found.
    EXPECT_FALSE(d->shown);
}

TEST_F(TaskDisplayTest, FeedbackIsCutAtTheSpellMarker) {
    std::vector<std::string> lines = {"Look <SPCK> hidden"};
    TaskRecord* task = lesson("#1 <NOD>\n? Q\n+ a\n");
    // Called directly, without a run. <NOD> in the task's options keeps the feedback in the
    // question window, so no key is needed to dismiss it. Everything from the marker on is
    // dropped, not just the marker.
    show_feedback(task->options, lines);
    std::string screen = screen_text();
    EXPECT_NE(screen.find("Look"), std::string::npos);
    EXPECT_EQ(screen.find("hidden"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::testing
