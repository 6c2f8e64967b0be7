// The inserting directives NAME, N, FILL, LAST and COR, centring with CE,
// text_width, SET, EXEC and the task-list directives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lesson/panic.h"
#include "lesson/task_chain.h"
#include "player/directives/directive_context.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/text_width.h"
#include "tests/harness/taskbase_writer.h"
#include "tests/player/directives/directive_fixture.h"

namespace tarvo::player {
namespace {

// Runs the inserting, centring, setting and program directives through put_text and compares what
// then stands in the window. Each test gets a fresh fixture with a script of three tasks: t1 has
// one right answer, t2 has two of different widths and t3 has none, and t1 is made current. Most
// checks go through shown(), which puts the settings back and takes a new row for each text, while
// the current task, the last answer and the marks stay as the test left them. A test that mixes
// shown() with line_of() therefore has to know which rows are already used.
class InsertDirectivesTest : public testing::DirectiveFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the script, the task list and the student name
        // are put into the lesson it prepares.
        DirectiveFixture::SetUp();
        ASSERT_EQ(load_script_bytes("#t1\n+kitchen\n#t2\n+abc\n+abcdefghij\n#t3\n/shown only\n"),
                  1);
        // Building the list also numbers the tasks, which the N test relies on: t1 gets 1, and t3,
        // without a right answer, gets -1.
        ASSERT_EQ(build_task_list(first_task()), 1);
        set_current_task(task("t1"));
        set_student_name("Ann Lee");
    }
    // Compares names exactly, letter case included, and gives nullptr for an unknown name, so
    // callers that dereference the result must name a task of the script.
    static TaskRecord* task(std::string_view name) {
        for (TaskRecord* t = first_task(); t; t = t->next) {
            if (name == t->name) return t;
        }
        return nullptr;
    }
    // What `text` shows on a fresh line of the question window, with the
    // lesson's settings at their defaults.
    std::string shown(std::string_view text) {
        // Without this reset a SET in one text would still act on the next one.
        reset_lesson_settings();
        set_cursor(question, line_, 0);
        EXPECT_EQ(put_text(question, text), 1) << text;
        // Reads the row just written and only then steps on, so a text that wraps shows only its
        // first row here and the next call writes over the rest.
        return line_of(question, line_++);
    }
    int line_ = 0;
};

// The current answer "kitchen" gives 7 cells, so a relative +2 gives 9. For t2 the widest answer
// counts, 10 cells and not the 3 of "abc". A given width wins over a named task, 200 is cut to 77,
// and an unknown task gives no blank.
TEST_F(InsertDirectivesTest, FillWritesABlankAsWideAsTheWidestRightAnswer) {
    struct Case {
        std::string_view text;
        std::string blank;
    };
    const Case cases[] = {
        {"<FILL>", std::string(7, '_')},
        {"<SET FILL 10><FILL>", std::string(10, '_')},
        {"<SET FILL +2><FILL>", std::string(9, '_')},
        {"<SET FILL 150><FILL>", std::string(7, '_')},  // 150 stores 0: the computed width
        {"<SET FILL 4><SET FILL OFF><FILL>", std::string(7, '_')},
        {"<FILL 5 *>", "*****"},
        {"<FILL 4 \\=>", "===="},
        {"<FILL #T2>", std::string(10, '_')},
        {"<FILL 3 #t2 +>", "+++"},
        {"<FILL 200>", std::string(77, '_')},
        {"<FILL #nothing>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.text), c.blank) << c.text;
}

// The blank still takes the 7 cells of "kitchen", so the c lands in column 9, counted from 0.
TEST_F(InsertDirectivesTest, FillBlankMovesTheCursorInstead) {
    EXPECT_EQ(shown("ab<FILL BLANK>c"), "ab       c");
}

// A width pads the answer on the right or cuts it. With SET LAST +1 the field is 3 + 1 = 4 cells,
// and an explicit 0 overrides the setting of 5 and falls back to the 3 cells of "dog".
TEST_F(InsertDirectivesTest, LastWritesTheLastAnswerInItsField) {
    EXPECT_EQ(shown("<LAST>|"), "|");  // no answer yet: nothing at all
    set_last_answer("dog");
    EXPECT_EQ(shown("<LAST>|"), "dog|");
    EXPECT_EQ(shown("<LAST 5>|"), "dog  |");
    EXPECT_EQ(shown("<LAST 2>|"), "do|");
    EXPECT_EQ(shown("<SET LAST +1><LAST>|"), "dog |");
    EXPECT_EQ(shown("<SET LAST 5><LAST 0>|"), "dog|");  // a width of 0 given: the answer's
}

// The field would start at column 74 and end at 74 + 3 = 77, which is already too far, so it moves
// down whole and is not split.
TEST_F(InsertDirectivesTest, AFieldReachingColumn77StartsOnTheNextLine) {
    set_last_answer("dog");
    set_cursor(question, 0, 74);
    ASSERT_EQ(put_text(question, "<LAST>"), 1);
    EXPECT_EQ(line_of(question, 0).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(line_of(question, 1), "dog");
}

// COR takes the first answer where FILL takes the widest, so t2 gives "abc". The order of the last
// two checks matters: the unknown task shows "abc" only because the line before it fetched that
// answer.
TEST_F(InsertDirectivesTest, CorWritesTheFirstRightAnswer) {
    EXPECT_EQ(shown("<COR>|"), "kitchen|");
    EXPECT_EQ(shown("<COR 3>|"), "kit|");
    EXPECT_EQ(shown("<SET COR +2><COR>|"), "kitchen  |");
    EXPECT_EQ(shown("<SET COR 3><COR 0>|"), "kitchen|");
    EXPECT_EQ(shown("<COR #t2>|"), "abc|");
    EXPECT_EQ(shown("<COR #nosuch>|"), "abc|");  // the previous answer stays
}

// DIG 3 pads the single digit to three cells, and +2 reaches the same width as 1 + 2. A number of
// -1 writes nothing at all.
TEST_F(InsertDirectivesTest, NumberIsRightAlignedInTheDigWidth) {
    EXPECT_EQ(shown("<N>."), "1.");
    task("t1")->number = 7;
    EXPECT_EQ(shown("<SET DIG 3><N>."), "  7.");
    EXPECT_EQ(shown("<SET DIG +2><N>."), "  7.");
    set_current_task(task("t3"));
    EXPECT_EQ(task("t3")->number, -1);
    EXPECT_EQ(shown("<N>."), ".");
}

TEST_F(InsertDirectivesTest, NameIsWrittenInEveryWindow) {
    EXPECT_EQ(shown("Hi <NAME>!"), "Hi Ann Lee!");
    WindowRecord* menu = menu_window();
    ASSERT_EQ(put_text(menu, "<NAME>"), 1);
    EXPECT_EQ(line_of(menu, 0), "Ann Lee");
}

// The measure must agree with what the writer would show. An escaped < counts as one cell, an
// unknown directive counts as its own text, and counting ends at DIR in the question window. The
// menu window treats DIR and FILL as plain text, so the same markup is wider there.
TEST_F(InsertDirectivesTest, TextWidthCountsWhatTheTextShowsOnOneLine) {
    task("t1")->number = 7;
    set_lesson_setting(SettingName::dig, {3, false});
    WindowRecord* menu = menu_window();
    struct Case {
        const WindowRecord* window;
        std::string_view text;
        int width;
    };
    const Case cases[] = {
        {question, "abc", 3},
        {question, "a<BO>b", 2},
        {question, "<NAME>", 7},
        {question, "x\\<y", 3},
        {question, "<XYZ>", 5},
        {question, "<BLA>", 5},
        {question, "<CE>", 4},
        {question, "a<FILL>b", 9},
        {question, "<N>", 3},
        {question, "ab<DIR>cd", 2},
        {question, "ab<Q>cd", 4},
        {question,
         "\x02"
         "a\n",
         1},
        {menu, "<BO>ab", 2},
        {menu, "<DIR>ab", 7},
        {menu, "<NAME>", 7},
        {menu, "<FILL>", 6},
    };
    for (const Case& c : cases) EXPECT_EQ(text_width(c.window, c.text), c.width) << c.text;
}

// The closing CE must also end the centring state, or later text would still be held to belong to
// the stretch.
TEST_F(InsertDirectivesTest, CentringPutsTheStretchInTheMiddleOfTheLine) {
    EXPECT_EQ(shown("<CE>abc<CE>"), std::string(37, ' ') + "abc");  // (78 - 3) / 2
    EXPECT_FALSE(directive_state().centring.open);
}

TEST_F(InsertDirectivesTest, CentringBetweenTwoMarksOfOneRow) {
    // The cursor is moved to row 2 before the centring, so finding the text in row 1 shows that
    // the marks decide the row.
    ASSERT_EQ(put_text(question, "<CUR 1 11><M l><CUR 1 31><M r><CUR 2 1><CE l>abcd<CE r>"), 1);
    EXPECT_EQ(line_of(question, 0), std::string(18, ' ') + "abcd");  // 10 + (20 - 4) / 2
}

TEST_F(InsertDirectivesTest, OnlyACentringBetweenMarksReturnsTheCursorAfterwards) {
    // On the cursor's line the text goes on after the centred stretch.
    EXPECT_EQ(shown("Hi <CE>abc<CE>!"), "Hi " + std::string(34, ' ') + "abc!");
    // Between two marks the cursor goes back to where it stood before.
    ASSERT_EQ(put_text(question, "<CUR 3 11><M l><CUR 3 31><M r><CUR 5 5><CE l>abcd<CE r>!"), 1);
    EXPECT_EQ(line_of(question, 2), std::string(18, ' ') + "abcd");
    EXPECT_EQ(line_of(question, 4), "    !");
}

// The opening directive appears as typed, the stretch follows it uncentred, and the closing one
// leaves nothing on the line.
TEST_F(InsertDirectivesTest, CentringWithMarksOnDifferentRowsIsRejected) {
    ASSERT_EQ(put_text(question, "<CUR 1 3><M a><CUR 2 30><M b><CUR 3 1><CE a>Title<CE b>"), 1);
    EXPECT_EQ(line_of(question, 2), "<CE a>Title");
    EXPECT_FALSE(directive_state().centring.open);
}

// The BLA inside the stretch is still carried out and shows nothing, so x and y end up side by
// side after the rejected opening.
TEST_F(InsertDirectivesTest, CentringAStretchWithABlankIsRejected) {
    EXPECT_EQ(shown("<CE>x<BLA f3>y<CE>"), "<CE>xy");
    EXPECT_FALSE(directive_state().centring.open);
}

TEST_F(InsertDirectivesTest, CentringLooksNoFurtherThan127Characters) {
    std::string text = "<CE>" + std::string(200, 'w') + "<CE>";
    // Wider than the line: from column 0, and the writer keeps 80 cells of it.
    EXPECT_EQ(shown(text), std::string(80, 'w'));
}

// The cases form a chain, each starting from the deadline the one before left: 600 seconds, plus
// 300 is 900, minus 600 is 300. Reordering them changes the expected values.
TEST_F(InsertDirectivesTest, SetTimeFormsSetMoveAndRemoveTheDeadline) {
    const std::int64_t now = machine::calendar_time();
    struct Case {
        std::string_view text;
        std::int64_t deadline;  // relative to now; 0 is no limit
        bool limit;
    };
    const Case cases[] = {
        {"<SET TIME 0 10 0>", 600, true},    {"<SET TIME +0 5>", 900, true},
        {"<SET TIME -0 10>", 300, true},     {"<SET TIME OFF>", 0, false},
        {"<SET TIME -1>", 0, false},          // nothing to shorten
        {"<SET TIME +0 1>", 60, true},        // more time without a limit starts one now
        {"<SET TIME 10:0:0>", 36'000, true},  // more than 32,767 seconds
        {"<SET TIME 0 0 5>", 5, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(put_text(question, c.text), 1);
        EXPECT_EQ(lesson_deadline(), c.limit ? now + c.deadline : 0) << c.text;
    }
    EXPECT_EQ(line_of(question, 0), "");
    EXPECT_EQ(shown("<SET TIME x><SET TIME>"), "<SET TIME x><SET TIME>");
}

// A plain 5 after +3 replaces the value but leaves the setting relative. OFF puts PASS back to 70,
// and a name or value that is not understood leaves the directive on the screen.
TEST_F(InsertDirectivesTest, SetChangesSettingsByNameAndKeepsTheRelativeFlag) {
    ASSERT_EQ(put_text(question, "<SET PASS 80><SET FILL +3><SET FILL 5><SET ANSWER 12>"), 1);
    EXPECT_EQ(lesson_setting(SettingName::pass).value, 80);
    EXPECT_EQ(lesson_setting(SettingName::fill).value, 5);
    EXPECT_TRUE(lesson_setting(SettingName::fill).relative);
    EXPECT_EQ(lesson_setting(SettingName::ans).value, 12);  // the name matches by prefix
    ASSERT_EQ(put_text(question, "<SET PASS OFF><SET SOME -2>"), 1);
    EXPECT_EQ(lesson_setting(SettingName::pass).value, 70);
    EXPECT_EQ(lesson_setting(SettingName::some).value, -2);
    EXPECT_EQ(shown("<SET WIDTH 3><SET FILL x><SET>"), "<SET WIDTH 3><SET FILL x><SET>");
}

TEST_F(InsertDirectivesTest, SetControlsTheFunctionKeys) {
    ASSERT_EQ(put_text(question, "<SET F1 F2 DISABLE><SET F10 SCROLL OFF><SET F11 F0 DISABLE>"), 1);
    EXPECT_FALSE(fkey_enabled(1));
    EXPECT_FALSE(fkey_enabled(2));
    EXPECT_TRUE(fkey_enabled(3));
    EXPECT_FALSE(fkey_scroll(10));
    EXPECT_TRUE(fkey_scroll(9));
    ASSERT_EQ(put_text(question, "<SET F2 ENABLE><SET F10 SCROLL ON>"), 1);
    EXPECT_TRUE(fkey_enabled(2));
    EXPECT_TRUE(fkey_scroll(10));
    EXPECT_EQ(line_of(question, 0), "");
    // F1 is still disabled at this point, so this shows that a new lesson starts with its keys
    // enabled.
    start_lesson_directives();
    EXPECT_TRUE(fkey_enabled(1));
}

TEST_F(InsertDirectivesTest, ExecOfAMissingProgramIsShown) {
    EXPECT_EQ(shown("<EXEC tarvo-no-such-program a b>"), "<EXEC tarvo-no-such-program a b>");
    EXPECT_EQ(shown("<E>"), "<E>");
}

TEST_F(InsertDirectivesTest, ExecStartsTheProgramWithItsArgumentsAndNoShell) {
    // A shell would replace this part of the name with a command's output, so a file with the
    // literal name proves that the argument was passed on unchanged.
    std::string marker = (lab() / "$(id)").string();
    EXPECT_EQ(shown("<E touch " + marker + ">done"), "done");
    EXPECT_TRUE(std::filesystem::exists(marker));
}

// With t1 current, INS makes the run t3 t2 t1 t2 t3. DEL then takes out one t2 only, and the t2 in
// the added list stays.
TEST_F(InsertDirectivesTest, TaskListDirectivesReshapeTheLesson) {
    ASSERT_EQ(next_task(), task("t1"));
    ASSERT_EQ(put_text(question, "<INS t3,t2><ADD t1--t2><DEL t2>"), 1);
    std::vector<TaskRecord*> run = run_list_tasks();
    // t3 and t2 before t1, then the first t2 from the current task on is dropped.
    EXPECT_EQ(run, (std::vector<TaskRecord*>{task("t3"), task("t1"), task("t2"), task("t3")}));
    EXPECT_EQ(added_list_tasks(), (std::vector<TaskRecord*>{task("t1"), task("t2")}));
    EXPECT_EQ(line_of(question, 0), "");
    EXPECT_EQ(shown("<RAND 2><GLUE>"), "<RAND 2><GLUE>");
    WindowRecord* menu = menu_window();
    ASSERT_EQ(put_text(menu, "<UNG>"), 1);
    EXPECT_EQ(line_of(menu, 0), "<UNG>");
}

TEST_F(InsertDirectivesTest, GlueAttachesATaskbaseFromTheLessonDirectory) {
    write_file("TARVO/C1/base.tb", testing::make_taskbase({{"b1", 0xA3BD, -1, -1, 1, {"+x"}}}));
    set_lesson_location("O:", "\\TARVO\\C1");
    ASSERT_EQ(put_text(question, "<GLUE base.tb><INS b1><UNG>"), 1);
    // Stops the test here if nothing was scheduled, because front() on an empty vector is
    // undefined. That b1 is found also shows that UNG leaves a loaded task in the run.
    ASSERT_FALSE(run_list_tasks().empty());
    EXPECT_STREQ(run_list_tasks().front()->name, "b1");
    wait_ms(1);
    // The key is queued before the GLUE that fails, so that the panic message it raises finds one
    // waiting.
    type_keys({machine::keys::escape});
    EXPECT_EQ(shown("<GLUE none.tb>"), "<GLUE none.tb>");
    EXPECT_EQ(last_panic_message(), "DB1: Cannot open O:\\TARVO\\C1\\none.tb");
}

}  // namespace
}  // namespace tarvo::player
