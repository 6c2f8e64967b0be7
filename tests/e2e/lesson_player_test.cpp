// The real player on a lesson file in a real terminal (tmux): answers typed
// right and wrong, a task passed and one given up through real key presses,
// and the score summary the student is shown.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

const std::string player = std::string(TARVO_BIN_DIR) + "/player";

class LessonPlayerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "tarvo-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        lab = templ;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(lab, ignored);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream out(lab / name, std::ios::binary);
        for (char c : text) {
            if (c == '\n') out << '\r';
            out << c;
        }
    }
    // The player started in the lab directory, which is drive O:.
    std::vector<std::string> command(const std::string& lesson) {
        return {"sh", "-c", "cd \"$1\" && \"$0\" \"$2\"; echo \"exit status $?\"; sleep 60", player,
                lab.string(), lesson};
    }

    std::filesystem::path lab;
};

const char* four_tasks =
    "@ <NOD> <NOPR>\n"
    "#1\n? The English for chat:\n+ cat\n"
    "#2\n? The English for chien:\n+ dog\n- cat ; No, that is chat.\n"
    "#3\n? The English for oiseau:\n+ bird\n"
    "#4\n? The English for ecureuil:\n+ squirrel\n";

TEST_F(LessonPlayerEndToEnd, AnswersPassesAndGivingUpEndInTheScoreSummary) {
    write("TOUR.LSN", four_tasks);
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
    for (const char* line : {"Cumulative Summary: TOUR", "Right answers:   3",
                             "1st try(  2)      ██████████ ", "2nd try(  1)      █████ ",
                             "3rd try(  0)      ", "Weighted score(2.5) ████████████ ",
                             "0         2        4", "You  have  NOT   completed"}) {
        EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
    }
    session.send_keys({"Escape"});
    ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
}

TEST_F(LessonPlayerEndToEnd, ABrokenStringFileEndsThePlayerBeforeTheScreen) {
    write("TOUR.LSN", four_tasks);
    write("userint.ini", "no count here\n");
    std::string run = "cd '" + lab.string() + "' && '" + player + "' TOUR.LSN >out.txt 2>err.txt";
    int status = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream err(lab / "err.txt");
    std::stringstream text;
    text << err.rdbuf();
    EXPECT_EQ(text.str(), "EXT_STRING ERROR: Cannot read string count.\n");
    std::ifstream out(lab / "out.txt");
    EXPECT_EQ(out.peek(), std::ifstream::traits_type::eof());  // the screen was never touched
}

}  // namespace
}  // namespace tarvo::testing
