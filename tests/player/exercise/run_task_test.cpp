// The task run loop on whole tasks of a lesson: attempts, the attempt limit,
// giving up, the special answers, ALL tasks and task-list changes.
#include "player/exercise/run_task.h"

#include <gtest/gtest.h>

#include "common/machine/keyboard.h"
#include "player/exercise/score_counters.h"
#include "player/recorder/capture_list.h"
#include "player/screen/windows.h"
#include "tests/harness/lesson_fixture.h"
#include "tests/player/exercise/task_run_fixture.h"

namespace tarvo::testing {
namespace {

using namespace player;
namespace keys = machine::keys;

using RunTaskTest = TaskRunFixture;

// The answers are queued before the task runs, and run_first fails if any key is left over, so
// each of these tests also checks how much input the loop consumed. Here the third wrong answer
// ends the task by itself: three captures, each with right flag 0, and no give-up entry, because
// <NOGIVE> leaves limit_reached as the outcome.
TEST_F(RunTaskTest, MaxThreeWithoutGiveJudgesThreeAttemptsThenRefusesTheFourth) {
    answer("a");
    answer("b");
    answer("c");
    EXPECT_EQ(run_first("#1 <MAX 3> <NOGIVE>\n? Say yes\n+ yes\n"), TaskEnd::limit_reached);
    EXPECT_NE(screen_text().find("You reached the limit on the number of attempts"),
              std::string::npos);
    EXPECT_EQ(captures(), (std::vector<std::string>{"1:a:0", "1:b:0", "1:c:0"}));
}

// The same three wrong answers without <NOGIVE>: reaching the limit now turns into giving up. The
// limit message still appears, the answer is shown below it, and <GIVEUP> is captured last
// although F6 was never pressed.
TEST_F(RunTaskTest, MaxThreeWithGiveGivesUpAndShowsTheAnswer) {
    answer("a");
    answer("b");
    answer("c");
    EXPECT_EQ(run_first("#1 <MAX 3>\n? Say yes\n+ yes\n"), TaskEnd::gave_up);
    std::string screen = screen_text();
    EXPECT_NE(screen.find("You reached the limit on the number of attempts"), std::string::npos);
    EXPECT_NE(screen.find("   CORRECT ANSWER:"), std::string::npos);
    EXPECT_NE(screen.find("   yes"), std::string::npos);
    EXPECT_EQ(captures().back(), "1:<GIVEUP>:0");
}

// The first F6 is refused and leaves no trace in the capture list. One wrong answer is enough for
// the second F6 to be accepted when the task sets no <GIVE> count.
TEST_F(RunTaskTest, F6BeforeAnyAnswerIsTooEarlyAndAfterOneWrongAnswerGivesUp) {
    type_keys({keys::function_key(6)});
    answer("wrong");
    type_keys({keys::function_key(6)});
    EXPECT_EQ(run_first("#1\n? Say yes\n+ yes\n"), TaskEnd::gave_up);
    EXPECT_TRUE(any_screen_has("You haven't made enough attempts to give up"));
    EXPECT_EQ(captures(), (std::vector<std::string>{"1:wrong:0", "1:<GIVEUP>:0"}));
}

// The outcome is the proof: had the refused F6 counted as an attempt, "yes" would have been
// answered at 2.
TEST_F(RunTaskTest, F6WithoutGiveIsRefusedAndCountsNoAttempt) {
    type_keys({keys::function_key(6)});
    answer("yes");
    EXPECT_EQ(run_first("#1 <NOGIVE>\n? Say yes\n+ yes\n"), TaskOutcome::answered_at(1));
    EXPECT_TRUE(any_screen_has("You cannot give up on this"));
}

// An empty line is matched against the entries as <ENTER>. It is captured under that name with
// right flag 1, as a typed right answer would be.
TEST_F(RunTaskTest, EnterOnAnEmptyLineAnswersARightEnterEntry) {
    type_keys({keys::enter});
    EXPECT_EQ(run_first("#1\n? Press Enter\n+ <ENTER> ; Off we go\n"), TaskOutcome::answered_at(1));
    EXPECT_NE(screen_text().find("Off we go"), std::string::npos);
    EXPECT_EQ(captures(), (std::vector<std::string>{"1:<ENTER>:1"}));
}

// With no <ENTER> entry to match, the same key means passing on, so the capture reads <PASSON> and
// not <ENTER>.
TEST_F(RunTaskTest, EnterOnAnEmptyLineWithoutAnEnterEntryPassesOn) {
    type_keys({keys::enter});
    EXPECT_EQ(run_first("#1\n? Say yes\n+ yes\n"), TaskEnd::pass_on);
    EXPECT_EQ(captures(), (std::vector<std::string>{"1:<PASSON>:0"}));
}

// As with a refused F6, the refused keypad plus costs no attempt, so "yes" still counts as the
// first.
TEST_F(RunTaskTest, PassingWithoutPasIsRefused) {
    type_keys({keys::keypad_plus});
    answer("yes");
    EXPECT_EQ(run_first("#1 <NOPA>\n? Say yes\n+ yes\n"), TaskOutcome::answered_at(1));
    EXPECT_TRUE(any_screen_has("You cannot pass this"));
}

// The key decides the capture text, <PASSON> for plus and <PASSBACK> for minus; the entry that it
// finds decides the outcome. A wrong <+KEY> or <-KEY> entry gives key_on or key_back, and a right
// entry makes the key a right answer with flag 1. Without an entry, minus simply passes back. The
// last case shows that blanks inside the brackets do not matter.
TEST_F(RunTaskTest, PassKeysFindTheirKeyAnswers) {
    struct Case {
        const char* answers;
        machine::KeyWord key;
        TaskOutcome outcome;
        const char* capture;
    };
    const Case cases[] = {
        {"+ yes\n- <+KEY> ; key on\n", keys::keypad_plus, TaskEnd::key_on, "1:<PASSON>:0"},
        {"+ yes\n- <PASS> ; passed\n", keys::keypad_plus, TaskEnd::pass_on, "1:<PASSON>:0"},
        {"+ yes\n- <-KEY>\n", keys::keypad_minus, TaskEnd::key_back, "1:<PASSBACK>:0"},
        {"+ yes\n", keys::keypad_minus, TaskEnd::pass_back, "1:<PASSBACK>:0"},
        {"+ yes\n+ <PASS> ; fine\n", keys::keypad_plus, TaskOutcome::answered_at(1),
         "1:<PASSON>:1"},
        {"+ yes\n+ < - K E Y >\n", keys::keypad_minus, TaskOutcome::answered_at(1),
         "1:<PASSBACK>:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        // Captures pile up from one run to the next, and the comparison below expects exactly one
        // entry, so the list must be emptied for each case.
        clear_capture_list();
        type_keys({c.key});
        EXPECT_EQ(run_first(std::string("#1\n? Say yes\n") + c.answers), c.outcome);
        EXPECT_EQ(captures(), (std::vector<std::string>{c.capture}));
        // Each case opens a lesson of its own, so the one just run is closed before the loop comes
        // round.
        close();
    }
}

// The two Enters match the wrong <ENTER> entry and use attempts 1 and 2, so "yes" is right at
// attempt 3. Compare the task without such an entry, where a single Enter passes on.
TEST_F(RunTaskTest, AWrongEnterEntryShowsItsFeedbackAndCountsTheAttempt) {
    type_keys({keys::enter});
    type_keys({keys::enter});
    answer("yes");
    EXPECT_EQ(run_first("#1\n? Say yes\n+ yes\n- <ENTER> ; Type something\n"),
              TaskOutcome::answered_at(3));
    EXPECT_NE(screen_text().find("Type something"), std::string::npos);
}

TEST_F(RunTaskTest, AllTaskScoresEachAnswerAtOnceAndClearsTheGivenFlags) {
    answer("la");
    answer("le");
    answer("les");
    // The counters are shared by the whole program; -1 sets them back to zero, so scores from
    // earlier tests cannot leak into the count below.
    tally_score(-1);
    // Opened by hand and not through run_first, because the answer list of this very task is
    // inspected after the run.
    TaskRecord* task = open(std::string(header) + "#1 <ALL>\n? An article\n+ le\n+ la\n+ les\n");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(run_task(session, *task), TaskOutcome::answered_at(1));
    // The first two were scored by the run loop, the third is the lesson loop's.
    EXPECT_EQ(score_counters().first, 2);
    // The given flags mark answers already used in an <ALL> task. They must be back at 0 when the
    // run ends, or a second run of the task would find its answers taken.
    for (AnswerEntry* a = task->right_answers; a; a = a->next) EXPECT_EQ(a->given, 0);
}

// Attempts are counted for each answer still wanted, not for the whole task. "la" is right at 1;
// the repeated "la" uses attempt 1 of the next answer, so "le" is right at 2; "les" starts afresh
// and gives the outcome, answered_at(1).
TEST_F(RunTaskTest, AnAnswerGivenAgainUnderAllUsesAnAttempt) {
    answer("la");
    answer("la");
    answer("le");
    answer("les");
    tally_score(-1);
    EXPECT_EQ(run_first("#1 <ALL>\n? An article\n+ le\n+ la\n+ les\n"),
              TaskOutcome::answered_at(1));
    EXPECT_TRUE(any_screen_has("You have given this answer already"));
    EXPECT_EQ(score_counters().first, 1);   // la
    EXPECT_EQ(score_counters().second, 1);  // le, after the repeated la
}

// A positive SOME is the number of answers wanted; a negative one is taken off the number of right
// answers, so -1 with three of them wants 3 - 1 = 2.
TEST_F(RunTaskTest, SomeAbsoluteAndRelativeEndAllTasksEarly) {
    struct Case {
        const char* setting;
        int answers_given;
    };
    const Case cases[] = {{"<SET SOME 1>", 1}, {"<SET SOME -1>", 2}, {"<SET SOME 2>", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const char* words[] = {"le", "la", "les"};
        // Exactly as many answers as the setting asks for: if the task ended sooner, keys would be
        // left over and run_first would fail.
        for (int i = 0; i < c.answers_given; ++i) answer(words[i]);
        EXPECT_EQ(run_first(std::string("#1 <ALL>\n/ ") + c.setting +
                            "Articles\n? An article\n+ le\n+ la\n+ les\n"),
                  TaskOutcome::answered_at(1));
        close();
    }
}

// Both feedbacks carry the same <INS 2>. After "no" the loop stops with task_list_changed and does
// not ask again; after "yes" the task is over anyway, and the outcome keeps the attempt, which the
// caller needs for scoring.
TEST_F(RunTaskTest, FeedbackThatInsertsTasksEndsAWrongAnswerButNotARightOne) {
    const char* tasks =
        "#1\n? Say yes\n+ yes ; <INS 2>Right\n- no ; <INS 2>Wrong\n#2\n? Two\n+ two\n";
    answer("no");
    EXPECT_EQ(run_first(tasks), TaskEnd::task_list_changed);
    close();
    answer("yes");
    EXPECT_EQ(run_first(tasks), TaskOutcome::answered_at(1));
}

// <GIVE 0> lets F6 through although no wrong answer was typed. "la" has been given by then, so the
// list is headed as the remaining answers and leaves it out.
TEST_F(RunTaskTest, GivingUpUnderAllListsOnlyTheAnswersNotYetGiven) {
    answer("la");
    type_keys({keys::function_key(6)});
    EXPECT_EQ(run_first("#1 <ALL> <GIVE 0>\n? An article\n+ le\n+ la\n+ les\n"), TaskEnd::gave_up);
    std::string screen = screen_text();
    EXPECT_NE(screen.find("   REMAINING ANSWERS:"), std::string::npos);
    EXPECT_NE(screen.find("   le"), std::string::npos);
    EXPECT_NE(screen.find("   les"), std::string::npos);
    EXPECT_EQ(screen.find("   la\n"), std::string::npos);
}

// The feedback of the <GIVEUP> entry appears in place of the usual answer display. The wrong
// answer comes first because F6 would otherwise be refused as too early.
TEST_F(RunTaskTest, AGiveUpEntryReplacesTheShownAnswer) {
    answer("no");
    type_keys({keys::function_key(6)});
    EXPECT_EQ(run_first("#1\n? Say yes\n+ yes\n- <GIVEUP> ; Never mind.\n"), TaskEnd::gave_up);
    std::string screen = screen_text();
    EXPECT_NE(screen.find("Never mind."), std::string::npos);
    EXPECT_EQ(screen.find("CORRECT ANSWER"), std::string::npos);
}

// No keys are queued: without a + entry the run returns without waiting for an answer.
TEST_F(RunTaskTest, ATaskWithoutRightAnswersIsDisplayOnly) {
    EXPECT_EQ(run_first("#1\n? Just read this.\n"), TaskEnd::no_answers);
}

// The * entry catches "hose", and <SPCK> in its feedback asks for the comparison with "house". The
// underscore stands where the u is missing.
TEST_F(RunTaskTest, AWrongAnswerWithASpellMarkerShowsTheMisspelling) {
    answer("hose");
    answer("house");
    EXPECT_EQ(run_first("#1\n? A building\n+ house\n- * ; <SPCK>\n"), TaskOutcome::answered_at(2));
    // ho_se, centred, in the feedback of the first attempt.
    EXPECT_TRUE(any_screen_has("ho_se"));
}

// Blanks are dropped anywhere, inside the name as well as around it, but the name itself must be
// in capitals.
TEST(KeyAnswerTest, BlanksAreIgnoredAndCaseCounts) {
    EXPECT_EQ(key_answer(" < E N T E R > "), KeyAnswer::enter);
    EXPECT_EQ(key_answer("<enter>"), KeyAnswer::none);
    EXPECT_EQ(key_answer("<PASSBACK>"), KeyAnswer::pass_back);
    EXPECT_EQ(key_answer("<GIVEUP>"), KeyAnswer::give_up);
}

TEST(AnswerFieldLimitTest, LenSizesTheFieldFromTheWidestRightAnswer) {
    AnswerEntry longer{const_cast<char*>("abcdefg")};
    // The widest answer is put second in the list, so a limit taken from the first entry alone
    // would fail the cases below.
    AnswerEntry shorter{const_cast<char*>("abc"), nullptr, 0, &longer};
    TaskRecord task;
    task.right_answers = &shorter;
    struct Case {
        TaskOptions options;
        int col;
        // With false the value is the width itself; with true it is added to the widest answer:
        // {3, false} gives 10 + 3 - 1 = 12, and {2, true} gives 10 + (7 + 2) - 1 = 18.
        AnswerWidthSetting ans;
        // Left to right this is the last column of the field, 10 + 7 - 1 = 16, and at most 77:
        // from column 75 the sum 81 is cut to 77. A width of 0 or less, as 7 - 7, also gives 77.
        // Right to left the field runs downwards, 77 - 7 - 1 = 69, and -1 means no limit inside
        // the window, as for column 5.
        int limit;
    };
    // clang-format off
    const Case cases[] = {
        {TaskOption::LTOR, 10, {}, 77},                         // no LEN
        {0, 10, {}, -1},                                        // no LEN, right to left
        {TaskOption::LTOR | TaskOption::LEN, 10, {}, 16},       // 7 wide
        {TaskOption::LTOR | TaskOption::LEN, 75, {}, 77},       // capped
        {TaskOption::LTOR | TaskOption::LEN, 10, {3, false}, 12},
        {TaskOption::LTOR | TaskOption::LEN, 10, {2, true}, 18},
        {TaskOption::LTOR | TaskOption::LEN, 10, {-7, true}, 77},  // nothing left
        {TaskOption::LEN, 77, {}, 69},                          // right to left
        {TaskOption::LEN, 5, {}, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        task.options = c.options;
        EXPECT_EQ(answer_field_limit(task, c.col, c.ans), c.limit)
            << c.options << " " << c.col << " " << c.ans.value;
    }
}

}  // namespace
}  // namespace tarvo::testing
