// The real player on a lesson file in a real terminal (tmux): answers typed
// right and wrong, a task passed and one given up through real key presses,
// and the score summary the student is shown.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/harness/temp_lab.h"
#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

const std::string player = built_program("player");

class LessonPlayerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lab.made()); }
    // The player started in the lab directory, which is drive O:.
    std::vector<std::string> command(const std::string& lesson) {
        return lab.command(player, {lesson});
    }

    TempLab lab;
};

const char* four_tasks =
    "@ <NOD> <NOPR>\n"
    "#1\n? The English for chat:\n+ cat\n"
    "#2\n? The English for chien:\n+ dog\n- cat ; No, that is chat.\n"
    "#3\n? The English for oiseau:\n+ bird\n"
    "#4\n? The English for ecureuil:\n+ squirrel\n";

TEST_F(LessonPlayerEndToEnd, AnswersPassesAndGivingUpEndInTheScoreSummary) {
    lab.write_dos_text("TOUR.LSN", four_tasks);
    TmuxSession session(command("TOUR.LSN"));
    ASSERT_TRUE(session.started()) << session.error();

    ASSERT_TRUE(session.wait_for_text("The English for chat:")) << session.last_screen();
    session.send_text("cat");
    session.send_keys({"Enter"});

    ASSERT_TRUE(session.wait_for_text("The English for chien:")) << session.last_screen();
    session.send_text("cat");
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("No, that is chat.")) << session.last_screen();
    session.send_text("dog");
    session.send_keys({"Enter"});

    // Keypad + passes task 3: it comes back after task 4.
    ASSERT_TRUE(session.wait_for_text("The English for oiseau:")) << session.last_screen();
    session.send_bytes("\x1bOk");
    ASSERT_TRUE(session.wait_for_text("The English for ecureuil:")) << session.last_screen();
    session.send_text("squirel");
    session.send_keys({"Enter"});
    session.send_keys({"F6"});
    ASSERT_TRUE(session.wait_for_text("CORRECT ANSWER:")) << session.last_screen();

    ASSERT_TRUE(session.wait_until([](const std::string& screen) {
        return screen.rfind("The English for oiseau:") > screen.find("CORRECT ANSWER:");
    })) << session.last_screen();
    session.send_text("bird");
    session.send_keys({"Enter"});

    ASSERT_TRUE(session.wait_for_text("Press any key to receive score")) << session.last_screen();
    session.send_keys({"Space"});
    ASSERT_TRUE(session.wait_for_text("Cumulative Summary")) << session.last_screen();
    std::string summary = session.capture();
    // Tasks 1 and 3 right at the first attempt, 2 at the second, 4 given up:
    // S = 2 + 1/2 = 2.5 of 4 items, below the pass mark of 70.
    for (const char* line :
         {"Cumulative Summary: TOUR", "Right answers:   3", "1st try(  2)      ██████████ ",
          "2nd try(  1)      █████ ", "3rd try(  0)      ", "Weighted score(2.5) ████████████ ",
          "0         2        4", "You  have  NOT   completed"}) {
        EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
    }
    session.send_keys({"Escape"});
    ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
}

TEST_F(LessonPlayerEndToEnd, ABrokenStringFileEndsThePlayerBeforeTheScreen) {
    lab.write_dos_text("TOUR.LSN", four_tasks);
    lab.write_dos_text("userint.ini", "no count here\n");
    EXPECT_EQ(lab.run("'" + player + "' TOUR.LSN >out.txt 2>err.txt"), 1);
    EXPECT_EQ(lab.read("err.txt"), "EXT_STRING ERROR: Cannot read string count.\n");
    std::ifstream out(lab / "out.txt");
    EXPECT_EQ(out.peek(), std::ifstream::traits_type::eof());  // the screen was never touched
}

}  // namespace
}  // namespace tarvo::testing
