/*
 * Writes raw bytes into a pipe, lets a TerminalKeyboard decode them into a key queue, and checks
 * the key words and how a wait ends: by keys, a zero timeout, a closed pipe or a signal. Each test
 * fills the pipe before it waits, so no second thread is needed. The tests in which a signal ends
 * the program run their statements in a child process.
 */
#include "common/host/terminal_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "common/host/host_clock.h"
#include "common/host/signals.h"

namespace tarvo::machine {
namespace {

// The keyboard reads a pipe, as it would read the terminal.
class TerminalInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(pipe_ends_), 0);
        keyboard_ = std::make_unique<TerminalKeyboard>(pipe_ends_[0], CharacterSet::cp437);
    }
    void TearDown() override {
        ::close(pipe_ends_[0]);
        if (pipe_ends_[1] >= 0) ::close(pipe_ends_[1]);
    }
    void type(std::string_view bytes) {
        // A failed assertion here returns from type() only; the calling test goes on.
        ASSERT_EQ(::write(pipe_ends_[1], bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    void close_terminal() {
        ::close(pipe_ends_[1]);
        // TearDown skips a negative descriptor, so the write end is not closed twice.
        pipe_ends_[1] = -1;
    }
    std::vector<KeyWord> taken() {
        std::vector<KeyWord> words;
        while (!queue_.empty()) words.push_back(queue_.pop());
        return words;
    }

    int pipe_ends_[2] = {-1, -1};
    std::unique_ptr<TerminalKeyboard> keyboard_;
    KeyQueue queue_;
};

constexpr int generous_ms = 5000;  // a deadline, never reached when all is well

TEST_F(TerminalInputTest, KeysWaitingOnTheTerminalAreDecodedIntoTheQueue) {
    // ESC O P is F1 (0x3B00), then comes a plain a (scan code 0x1E, character 0x61), then
    // Ctrl+Left (0x7300); keys without a character have a zero low byte.
    type("\x1bOPa\x1b[1;5D");
    EXPECT_TRUE(keyboard_->wait_for_keys(queue_, generous_ms));
    EXPECT_EQ(taken(), (std::vector<KeyWord>{0x3B00, 0x1E61, 0x7300}));
}

TEST_F(TerminalInputTest, ALoneEscArrivesAfterTheShortWait) {
    // ESC also begins sequences such as ESC O P, so only the lack of further bytes shows that it
    // is the key itself.
    type("\x1b");
    EXPECT_TRUE(keyboard_->wait_for_keys(queue_, generous_ms));
    EXPECT_EQ(taken(), std::vector<KeyWord>{keys::escape});
}

TEST_F(TerminalInputTest, APollWithoutInputReturnsAtOnceWithNothing) {
    // True with an empty queue: the result says that the terminal is still open, not that keys
    // came.
    EXPECT_TRUE(keyboard_->wait_for_keys(queue_, 0));
    EXPECT_TRUE(queue_.empty());
}

TEST_F(TerminalInputTest, AClosedTerminalDeliversWhatCameAndThenNothingMore) {
    type("x");
    close_terminal();
    keyboard_->wait_for_keys(queue_, generous_ms);
    EXPECT_EQ(taken(), std::vector<KeyWord>{0x2D78});
    EXPECT_FALSE(keyboard_->wait_for_keys(queue_, -1));
}

TEST_F(TerminalInputTest, KeysTypedDuringAPauseStayQueued) {
    HostClock clock;
    type("ab");
    std::uint64_t before = clock.monotonic_nanoseconds();
    // The pause is 20 ms in nanoseconds. Both keys are already in the pipe, so they must be queued
    // without cutting it short.
    clock.wait(20'000'000, *keyboard_, queue_);
    EXPECT_GE(clock.monotonic_nanoseconds() - before, 20'000'000u);  // a pause never ends early
    EXPECT_EQ(taken(), (std::vector<KeyWord>{0x1E61, 0x3062}));
}

TEST_F(TerminalInputTest, CtrlCIsAKeyOnceTheBreakIsIgnored) {
    ignore_keyboard_break(true);
    type("\x03");
    keyboard_->wait_for_keys(queue_, generous_ms);
    EXPECT_EQ(taken(), std::vector<KeyWord>{0x2E03});
    ignore_keyboard_break(false);
}

void close_session_record() {
    std::fputs("session record closed\n", stderr);
}

TEST_F(TerminalInputTest, CtrlCBeforeTheBreakIsIgnoredEndsTheProgramThroughTheHook) {
    // In this style the child runs the test again from its start, with a pipe of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ignore_keyboard_break(false);
            set_termination_hook(close_session_record);
            type("\x03");
            keyboard_->wait_for_keys(queue_, generous_ms);
        },
        ::testing::ExitedWithCode(128 + SIGINT), "session record closed");
}

TEST_F(TerminalInputTest, SigtermEndsTheWaitThroughTheHook) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The code is 128 + 15 = 143. The signal comes before the wait; if the wait merely returned,
    // exit(0) would fail the test.
    EXPECT_EXIT(
        {
            install_signal_handlers();
            set_termination_hook(close_session_record);
            std::raise(SIGTERM);
            keyboard_->wait_for_keys(queue_, generous_ms);
            std::fputs("the wait went on\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "session record closed");
}

}  // namespace
}  // namespace tarvo::machine
