// The real stureport in a real terminal (tmux): ended by a signal while it
// waits for a key between pages, it leaves the terminal as it found it.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/temp_lab.h"
#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

const std::string stureport = built_program("stureport");

// stureport in the laboratory `$1`, inside a shell that compares `stty -a`
// from before it started with `stty -a` after it ended.
std::vector<std::string> report_command(const fs::path& lab) {
    return {"sh", "-c",
            "cd \"$1\" || exit 1; stty -a > stty-before.txt; \"$0\"; status=$?; "
            "stty -a > stty-after.txt; "
            "cmp -s stty-before.txt stty-after.txt && echo 'terminal settings restored'; "
            "echo \"exit status $status\"; sleep 60",
            stureport, lab.string()};
}

class StureportTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab_.made());
        lab_.make_directories({"TARVO/TRANSACT", "TARVO/RECORDS"});
        lab_.write_dos_text("TARVO/TRANSACT/CLASSES", "French 1:Mme Roux:FR1\n");
        lab_.write_dos_text("TARVO/TRANSACT/ROLL", "AB:Ann Berg:CLASS1:FR1\n");
        // Forty lessons: more lines than one screen page, so stureport waits
        // for a key after the first page.
        std::string lessons;
        for (int i = 1; i <= 40; ++i) {
            lessons += "\\TARVO\\C" + std::to_string(i) + "\\L1:1,9/10\n";
        }
        lab_.write_dos_text("TARVO/RECORDS/AB", lessons);
    }

    TempLab lab_;
};

TEST_F(StureportTerminalTest, ASignalWhileWaitingForAKeyLeavesTheTerminalAsItWas) {
    struct Case {
        int signal_number;
        const char* status;
    };
    for (Case c : {Case{SIGTERM, "exit status 143"}, Case{SIGINT, "exit status 130"}}) {
        SCOPED_TRACE(c.signal_number);
        TmuxSession tmux(report_command(lab_.path()));
        ASSERT_TRUE(tmux.started()) << tmux.error();
        ASSERT_TRUE(tmux.wait_for_text("Press any key to continue - Esc to quit"))
            << tmux.last_screen();
        pid_t report = tmux.shell_child();  // stureport
        ASSERT_GT(report, 0);
        ASSERT_EQ(::kill(report, c.signal_number), 0);
        ASSERT_TRUE(tmux.wait_for_text("exit status")) << tmux.last_screen();
        EXPECT_NE(tmux.last_screen().find("terminal settings restored"), std::string::npos)
            << tmux.last_screen();
        EXPECT_NE(tmux.last_screen().find(c.status), std::string::npos) << tmux.last_screen();
    }
}

}  // namespace
}  // namespace tarvo::testing
