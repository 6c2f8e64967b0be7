// The key check of the real player in a real terminal (tmux): the words of the
// keys a laboratory checks, and the terminal given back as it was.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

const std::string player = std::string(TARVO_BIN_DIR) + "/player";

// The player inside a shell that reports, once the player has ended, whether
// the terminal settings are back as they were and the player's exit status.
std::vector<std::string> check_keys_command() {
    return {"sh", "-c",
            "before=$(stty -g); \"$0\" --check-keys; status=$?; after=$(stty -g); "
            "[ \"$before\" = \"$after\" ] && echo 'terminal settings restored'; "
            "echo \"exit status $status\"; sleep 60",
            player};
}

const std::string title = "TARVO key check: press a key to see its key word.";

struct KeyCase {
    const char* key;
    std::string bytes;  // what the terminal sends
    std::string line;   // what the check shows: the word of the BIOS key table and a name
};

// The words are those of the key table the lesson player is written against.
const KeyCase key_cases[] = {
    {"F1", "\x1bOP", "3B00  F1"},
    {"F10", "\x1b[21~", "4400  F10"},
    {"Alt+F1", "\x1b[1;3P", "6800  Alt+F1"},
    {"Home", "\x1b[H", "4700  Home"},
    {"Ctrl+Left", "\x1b[1;5D", "7300  Ctrl+Left"},
    {"Insert", "\x1b[2~", "5200  Insert"},
    {"Delete", "\x1b[3~", "5300  Delete"},
    {"keypad +", "\x1bOk", "4E2B  keypad +"},
    {"keypad -", "\x1bOm", "4A2D  keypad -"},
    {"Enter", "\r", "1C0D  Enter"},
    {"e acute", "\xc3\xa9", "0082  é"},
    {"Esc", "\x1b", "011B  Esc"},
};

bool row_is(const std::string& screen, int row, const std::string& text) {
    std::size_t start = 0;
    for (int i = 0; i < row; ++i) {
        start = screen.find('\n', start);
        if (start == std::string::npos) return false;
        ++start;
    }
    return screen.compare(start, screen.find('\n', start) - start, text) == 0;
}

TEST(CheckKeysEndToEnd, ShowsTheWordOfEachKeyAndGivesTheTerminalBack) {
    TmuxSession tmux(check_keys_command());
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.wait_for_text(title)) << tmux.last_screen();
    EXPECT_EQ(tmux.format("#{alternate_on}"), "1");
    EXPECT_EQ(tmux.format("#{keypad_flag}"), "1");

    int row = 2;
    for (const KeyCase& key : key_cases) {
        ASSERT_TRUE(tmux.send_bytes(key.bytes)) << key.key;
        std::string expected = " " + key.line;
        ASSERT_TRUE(tmux.wait_until([&](const std::string& screen) {
            return row_is(screen, row, expected);
        })) << key.key
            << "\n"
            << tmux.last_screen();
        ++row;
    }

    ASSERT_TRUE(tmux.send_bytes("\x1b"));  // the second Esc in a row ends the check
    ASSERT_TRUE(tmux.wait_for_text("exit status")) << tmux.last_screen();
    EXPECT_NE(tmux.last_screen().find("exit status 0"), std::string::npos) << tmux.last_screen();
    EXPECT_NE(tmux.last_screen().find("terminal settings restored"), std::string::npos)
        << tmux.last_screen();
    EXPECT_EQ(tmux.last_screen().find(title), std::string::npos);  // back on the shell's screen
    EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.format("#{keypad_flag}"), "0");
    EXPECT_EQ(tmux.format("#{cursor_flag}"), "1");
}

TEST(CheckKeysEndToEnd, SigtermRestoresTheTerminalAndEndsThePlayer) {
    TmuxSession tmux(check_keys_command());
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.wait_for_text(title)) << tmux.last_screen();
    pid_t player_pid = tmux.shell_child();
    ASSERT_GT(player_pid, 0);
    ASSERT_EQ(::kill(player_pid, SIGTERM), 0);
    ASSERT_TRUE(tmux.wait_for_text("exit status")) << tmux.last_screen();
    EXPECT_NE(tmux.last_screen().find("exit status 143"), std::string::npos) << tmux.last_screen();
    EXPECT_NE(tmux.last_screen().find("terminal settings restored"), std::string::npos)
        << tmux.last_screen();
    EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.format("#{keypad_flag}"), "0");
}

TEST(CheckKeysEndToEnd, ASmallTerminalShowsTheNoticeUntilItIsResized) {
    TmuxSession tmux({player, "--check-keys"}, TmuxSize{60, 20});
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.wait_for_text("TARVO needs a terminal of at least 80 x 25."))
        << tmux.last_screen();
    EXPECT_NE(tmux.last_screen().find("This one is 60 x 20"), std::string::npos);
    ASSERT_TRUE(tmux.resize(TmuxSize{80, 25}));
    ASSERT_TRUE(tmux.wait_for_text(title)) << tmux.last_screen();
    ASSERT_TRUE(tmux.send_bytes("\x1b"));
    ASSERT_TRUE(tmux.wait_for_text("011B  Esc")) << tmux.last_screen();
    ASSERT_TRUE(tmux.send_bytes("\x1b"));
    EXPECT_EQ(tmux.wait_for_exit(), 0) << tmux.last_screen();
}

}  // namespace
}  // namespace tarvo::testing
