/*
 * Exercises keyboard reads and the tick clock on a machine whose keys and time are scripted. SetUp
 * installs that machine and keeps handles to its parts, through which the tests queue keys and
 * time gaps or move the clock. The code under test is reached through free functions such as
 * bios_read_key, and pauses advance the scripted clock.
 */
#include <gtest/gtest.h>

#include "common/machine/clock.h"
#include "common/machine/keyboard.h"
#include "common/machine/test_machine.h"

namespace tarvo::machine {
namespace {

class KeyboardClockTest : public ::testing::Test {
protected:
    void SetUp() override { parts = install_test_machine(); }
    TestMachine parts;
};

TEST_F(KeyboardClockTest, DosReadGivesZeroThenTheScanCodeOfAnExtendedKey) {
    parts.keyboard->add_key(keys::f1);
    parts.keyboard->add_key(0x1E61);  // 'a'
    EXPECT_EQ(dos_read_char(), 0);
    EXPECT_EQ(dos_read_char(), 0x3B);
    EXPECT_EQ(dos_read_char(), 'a');
}

TEST_F(KeyboardClockTest, FlushDiscardsWaitingKeysAndAPendingScanCode) {
    parts.keyboard->add_key(keys::f10);
    EXPECT_EQ(dos_read_char(), 0);
    // Goes straight into the machine's key queue and not into the script, so the flush has a
    // waiting key as well as F10's scan code to discard.
    the_machine().keys.push(keys::enter);
    keyboard_flush();
    EXPECT_FALSE(bios_key_available());
}

TEST_F(KeyboardClockTest, BiosReadPresentsTheScreenBeforeWaiting) {
    parts.keyboard->add_key(keys::enter);
    int before = parts.display->presents();
    EXPECT_EQ(bios_read_key(), keys::enter);
    EXPECT_EQ(parts.display->presents(), before + 1);
}

TEST_F(KeyboardClockTest, AUsedUpScriptAnswersEscAndIsCounted) {
    EXPECT_EQ(bios_read_key(), keys::escape);
    EXPECT_EQ(parts.keyboard->waits_past_end(), 1);
    parts.keyboard->clear();
}

TEST_F(KeyboardClockTest, TickClockCounts1193180ASecondAndPausesPassAtOnce) {
    std::uint32_t start = tick_count();
    pause_milliseconds(1500);
    std::uint32_t elapsed = tick_count() - start;
    EXPECT_NEAR(static_cast<double>(elapsed), 1.5 * ticks_per_second, 2.0);
    EXPECT_EQ(parts.clock->waited_ns(), 1'500'000'000ULL);
}

TEST_F(KeyboardClockTest, TickDifferencesSurviveTheWrap) {
    // 2^32 ticks are about an hour; move to just before the wrap.
    std::uint64_t ticks_to_wrap = (std::uint64_t{1} << 32) - tick_count();
    // Integer division rounds down, so the clock lands about 50 ms before the wrap, never later,
    // and the 100 ms step below crosses it.
    parts.clock->advance_ms(ticks_to_wrap * 1000 / ticks_per_second - 50);
    std::uint32_t before = tick_count();
    parts.clock->advance_ms(100);
    std::uint32_t after = tick_count();
    EXPECT_LT(after, before);
    // Unsigned subtraction works modulo 2^32, so the difference is still 0.1 * 1193180 = 119318
    // ticks although the later count is the smaller number.
    EXPECT_NEAR(static_cast<double>(after - before), 0.1 * ticks_per_second, 2.0);
}

TEST_F(KeyboardClockTest, ScriptedGapsMoveTheClockBeforeTheKeyArrives) {
    parts.keyboard->add_advance(2000);
    parts.keyboard->add_key(keys::enter);
    std::uint32_t start = tick_count();
    EXPECT_FALSE(bios_key_available());  // the key is still 2 s away
    EXPECT_EQ(bios_read_key(), keys::enter);
    EXPECT_NEAR(static_cast<double>(tick_count() - start), 2.0 * ticks_per_second, 2.0);
}

}  // namespace
}  // namespace tarvo::machine
