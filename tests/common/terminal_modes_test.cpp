/*
 * Switches a pseudo-terminal into the program's modes and checks that every way out gives back its
 * old settings: leaving, suspending for a child program, and crashing. The settings are read with
 * tcgetattr on the program's side, the escape sequences from the other side. Leaving takes no
 * descriptor, so the modes are state of the whole process: a test that enters them in its own
 * process also leaves them before its pseudo-terminal closes.
 */
#include "common/host/terminal_modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "common/host/signals.h"

namespace tarvo::machine {
namespace {

// A pseudo-terminal: the program's side and the side a terminal emulator reads.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The slave can be opened only after grantpt and unlockpt. On failure slave_ stays -1,
        // which ok() reports, as a constructor returns nothing.
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    int program_side() const { return slave_; }
    // What the program wrote, as far as it has arrived.
    std::string written() {
        std::string bytes;
        pollfd ready{master_, POLLIN, 0};
        // Reads until 50 ms pass with nothing new. What is read is gone, so the next call returns
        // only later output.
        while (::poll(&ready, 1, 50) > 0) {
            char buffer[512];
            ssize_t count = ::read(master_, buffer, sizeof buffer);
            if (count <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
        return bytes;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

TEST(TerminalModesTest, EveryModeSwitchedOnIsSwitchedOffInReverseOrder) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    termios before{};
    ASSERT_EQ(::tcgetattr(pty.program_side(), &before), 0);

    std::string error;
    ASSERT_TRUE(enter_terminal_modes(pty.program_side(), pty.program_side(), error)) << error;
    termios raw{};
    ::tcgetattr(pty.program_side(), &raw);
    // Without ICANON and ECHO keys arrive at once and unechoed; without ISIG Ctrl+C arrives as
    // byte 0x03 instead of raising SIGINT.
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(pty.written(), "\x1b[?1049h\x1b=\x1b[?1036h\x1b[?2004h\x1b[>1u");

    leave_terminal_modes();
    // The first three sequences reset the pen, the cursor shape and its visibility, which entering
    // did not set. The rest undo the entry from last to first, so the alternate screen, entered
    // first, is left last.
    EXPECT_EQ(pty.written(),
              "\x1b[0m\x1b[0 q\x1b[?25h\x1b[<u\x1b[?2004l\x1b[?1036l\x1b>\x1b[?1049l");
    termios after{};
    ::tcgetattr(pty.program_side(), &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);

    // Sending the sequences again would pop a keyboard mode (ESC [<u) that this program never
    // pushed.
    leave_terminal_modes();  // a second way out finds nothing left to do
    EXPECT_EQ(pty.written(), "");
    EXPECT_FALSE(terminal_modes_on());
}

TEST(TerminalModesTest, AChildProgramGetsTheTerminalInItsNormalModes) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    termios before{};
    ::tcgetattr(pty.program_side(), &before);
    std::string error;
    ASSERT_TRUE(enter_terminal_modes(pty.program_side(), pty.program_side(), error)) << error;
    pty.written();
    suspend_terminal_modes();
    termios during{};
    ::tcgetattr(pty.program_side(), &during);
    EXPECT_EQ(during.c_lflag, before.c_lflag);
    EXPECT_NE(pty.written().find("\x1b[?1049l"), std::string::npos);
    resume_terminal_modes();
    // The earlier calls of written() took the entry's own ?1049h, so this one can only come from
    // the resume.
    EXPECT_NE(pty.written().find("\x1b[?1049h"), std::string::npos);
    EXPECT_TRUE(terminal_modes_on());
    leave_terminal_modes();
}

TEST(TerminalModesTest, ACrashRestoresTheTerminalBeforeTheProgramDies) {
    // "fast": the dying child is a fork that shares this pseudo-terminal.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Opened before the fork, so the parent's descriptors still reach the terminal after the child
    // is dead. The parent never enters the modes itself: the child must have restored what is
    // checked below.
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    termios before{};
    ::tcgetattr(pty.program_side(), &before);
    EXPECT_DEATH(
        {
            std::string error;
            enter_terminal_modes(pty.program_side(), pty.program_side(), error);
            install_signal_handlers();
            std::raise(SIGSEGV);
        },
        "");
    termios after{};
    ::tcgetattr(pty.program_side(), &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_NE(pty.written().find("\x1b[?2004l\x1b[?1036l\x1b>\x1b[?1049l"), std::string::npos);
}

TEST(TerminalModesTest, NoTerminalIsRefused) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    std::string error;
    // A pipe has no termios settings to save or change, so entering fails and gives the reason in
    // error.
    EXPECT_FALSE(enter_terminal_modes(pipe_ends[0], pipe_ends[1], error));
    EXPECT_FALSE(error.empty());
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace tarvo::machine
