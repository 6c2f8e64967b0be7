// Whole lessons in single-lesson mode: the outcome table, the item count,
// the end task and the score summary the student sees.
#include <gtest/gtest.h>

#include "common/machine/keyboard.h"
#include "common/machine/services.h"
#include "player/exercise/score_counters.h"
#include "player/menus/string_file.h"
#include "player/screen/windows.h"
#include "player/session/session.h"
#include "tests/harness/lesson_fixture.h"

namespace tarvo::testing {
namespace {

using namespace player;
namespace keys = machine::keys;

// Ten scored tasks, each answered with "a"; no praise and no D window, so
// the only pop-up is the summary.
std::string ten_tasks() {
    std::string script = "@ <NOD> <NOPR>\n";
    for (int i = 1; i <= 10; ++i) {
        script += "#" + std::to_string(i) + "\n? Question " + std::to_string(i) + "\n+ a\n";
    }
    return script;
}

class LessonLoopTest : public LessonFixture {
protected:
    void right_at_first() { answer("a"); }
    void right_at_second() {
        answer("x");
        answer("a");
    }
    void given_up() {
        answer("x");
        type_keys({keys::function_key(6)});
    }
    // The key after the last task, and Esc to close the summary.
    void end_of_lesson() { type_keys({keys::space, keys::escape}); }
};

TEST_F(LessonLoopTest, SixFirstTwoSecondOfTenMeetsThePassMark) {
    for (int i = 0; i < 6; ++i) right_at_first();
    right_at_second();
    right_at_second();
    given_up();
    given_up();
    end_of_lesson();
    EXPECT_EQ(play(ten_tasks()), 1);

    std::string screen = screen_with("Cumulative Summary");
    ASSERT_FALSE(screen.empty());
    auto blocks = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "█";
        return s;
    };
    const std::vector<std::string> expected = {
        "  ┌───────────────────────────────────────────┐",
        "  │       Cumulative Summary: LESSON          │",
        "  ├───────────────────────────────────────────┤",
        "  │  Right answers:   8                       │",
        "  │                                           │",
        "  │    1st try(  6)      " + blocks(12) + "         │",
        "  │    2nd try(  2)      " + blocks(4) + "                 │",
        "  │    3rd try(  0)                           │",
        "  │  Weighted score(7.0) " + blocks(14) + "       │",
        "  │                      0         5       10 │",
        "  │            You have completed             │",
        "  │         this lesson successfully.         │",
        "  └───────────────────────────────────────────┘",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
    }
}

TEST_F(LessonLoopTest, SixFirstOneSecondOfTenFallsShort) {
    for (int i = 0; i < 6; ++i) right_at_first();
    right_at_second();
    for (int i = 0; i < 3; ++i) given_up();
    end_of_lesson();
    EXPECT_EQ(play(ten_tasks()), 0);
    std::string screen = screen_with("Cumulative Summary");
    EXPECT_NE(screen.find("Weighted score(6.5)"), std::string::npos);
    EXPECT_NE(screen.find("You  have  NOT   completed"), std::string::npos);
    EXPECT_NE(screen.find("Please review your textbook"), std::string::npos);
    EXPECT_EQ(screen.find("You have completed"), std::string::npos);
}

TEST_F(LessonLoopTest, ALessonOfDisplayOnlyTasksShowsNoBoxAndSucceeds) {
    type_keys({keys::space});  // the key after the last task
    EXPECT_EQ(play("#1\n? Just look.\n#2\n? And at this.\n"), 1);
    EXPECT_FALSE(any_screen_has("Cumulative Summary"));
    EXPECT_FALSE(any_screen_has("Press any key to receive score"));
    EXPECT_TRUE(any_screen_has("And at this."));
}

TEST_F(LessonLoopTest, TheEndOfTheTasksAsksForAKeyBeforeTheScore) {
    answer("a");
    end_of_lesson();
    EXPECT_EQ(play("@ <NOD> <NOPR>\n#1\n? Q\n+ a\n"), 1);
    EXPECT_TRUE(any_screen_has("Press any key to receive score"));
}

TEST_F(LessonLoopTest, ThePromptLineIsBoldAfterItsBoldWordsAndNormalTextIsLeftAlone) {
    const machine::VideoSettings& video = machine::video_settings();
    std::uint8_t normal = video.attribute(machine::Attribute::normal_text);
    std::uint8_t bold = video.attribute(machine::Attribute::bold_text);
    ASSERT_NE(open("#1\n? Q\n+ a\n"), nullptr);
    WindowRecord* prompt = find_window(WindowKind::lesson_prompt_line);
    ASSERT_NE(prompt, nullptr);
    // "<BO>Press SPACE bar to continue<BO>" (27 wide) is centred and the rest
    // of the line filled: all of it bold, the second BO going back to bold.
    const machine::Cell* cells = prompt->lines->slots[0].cells;
    ASSERT_NE(cells, nullptr);
    std::string text;
    for (int col = 26; col < 53; ++col)
        text += static_cast<char>(machine::cell_character(cells[col]));
    EXPECT_EQ(text, "Press SPACE bar to continue");
    for (int col : {0, 26, 52, 53, 79}) EXPECT_EQ(machine::cell_attribute(cells[col]), bold) << col;
    EXPECT_EQ(video.attribute(machine::Attribute::normal_text), normal);
    EXPECT_EQ(prompt->attribute, normal);
    close();
}

TEST_F(LessonLoopTest, LeavingWithEscEndsTheLessonWithoutTheEndTask) {
    type_keys({keys::escape, key_for_character('y')});
    EXPECT_EQ(play("@ <NOD>\n#1\n? Q\n+ a\n#end\n? END TASK TEXT\n"), 0);
    EXPECT_FALSE(any_screen_has("END TASK TEXT"));
    EXPECT_FALSE(any_screen_has("Cumulative Summary"));
}

TEST_F(LessonLoopTest, AnUnscoredEndTaskRunsAndHidesTheSummary) {
    answer("a");
    type_keys({keys::space});
    EXPECT_EQ(play("@ <NOD> <NOPR>\n#1\n? Q\n+ a\n#end <NOSC>\n? Goodbye\n"), 1);
    EXPECT_TRUE(any_screen_has("Goodbye"));
    EXPECT_FALSE(any_screen_has("Cumulative Summary"));
}

TEST_F(LessonLoopTest, APassedTaskComesBackAfterTheOthers) {
    type_keys({keys::keypad_plus});
    answer("b");
    answer("a");
    end_of_lesson();
    EXPECT_EQ(play("@ <NOD> <NOPR>\n#1\n? First\n+ a\n#2\n? Second\n+ b\n"), 1);
    EXPECT_NE(screen_with("Cumulative Summary").find("Right answers:   2"), std::string::npos);
}

TEST_F(LessonLoopTest, AnAllTaskCountsItsAnswersAsItems) {
    answer("le");
    answer("x");
    answer("la");
    end_of_lesson();
    // SET in a text line acts once; in a question line it would act at every attempt.
    EXPECT_EQ(play("@ <NOD> <NOPR>\n#1 <ALL>\n/ <SET SOME -1>Two of three\n? Article\n+ le\n+ "
                   "la\n+ les\n"),
              1);
    std::string screen = screen_with("Cumulative Summary");
    // Two items: le at the first attempt, la at the second.
    EXPECT_NE(screen.find("Right answers:   2"), std::string::npos);
    EXPECT_NE(screen.find("  0         1        2 │"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Weighted score(1.5)"), std::string::npos);
}

TEST_F(LessonLoopTest, TheTimeLimitEndsTheTaskAndCountsTheTasksLeft) {
    // Two minutes of thinking pass the one-minute limit of the first task.
    wait_ms(120'000);
    type_keys({keys::enter});  // answers the time-out prompt
    end_of_lesson();
    EXPECT_EQ(
        play("@ <NOD> <NOPR>\n#1\n? <SET TIME 0 1 0>Q\n+ a\n#2\n? Q2\n+ b\n#3\n? Only look\n"), 0);
    EXPECT_TRUE(any_screen_has("TIME HAS EXPIRED"));
    std::string screen = screen_with("Cumulative Summary");
    EXPECT_NE(screen.find("Right answers:   0"), std::string::npos);
    EXPECT_NE(screen.find("0         1        2 │"), std::string::npos);
}

TEST_F(LessonLoopTest, AStringFileWithTooFewStringsOrLoneLineFeedsStillPlays) {
    // Lone line feeds end no string: everything is string 0, the rest is empty.
    for (const char* strings : {"87\nCOLOR MENU\nNormal text\n", "3\r\nA\r\nB\r\nC\r\n"}) {
        SCOPED_TRACE(strings);
        ASSERT_TRUE(load_strings_from_bytes(strings).loaded);
        answer("x");
        type_keys({keys::function_key(6), keys::space});  // the answer pops up in the D window
        answer("a");
        end_of_lesson();
        EXPECT_EQ(play("#1\n? Q\n+ a\n#2\n? R\n+ a\n"), 0);  // 1 of 2 is below 70
        EXPECT_TRUE(any_screen_has("( 1.0)") || any_screen_has("(1.0)"));
        EXPECT_TRUE(machine_.keyboard->used_up());
    }
}

}  // namespace
}  // namespace tarvo::testing
