/*
 * Checks the text shown for single key words, then a whole key check run fed from queued keys.
 */
#include "common/host/check_keys.h"

#include <gtest/gtest.h>

#include "common/machine/test_machine.h"

namespace tarvo::machine {
namespace {

TEST(CheckKeysTest, EachKeyShowsItsWordAndName) {
    struct Row {
        KeyWord key;
        const char* line;
    };
    // 4E2B and 0D2B share the low byte 2B, so only the high byte tells the keypad plus from the
    // other. 9800 has no name, and its line ends after the two spaces.
    for (Row row : {Row{0x3B00, "3B00  F1"}, Row{0x4400, "4400  F10"}, Row{0x6800, "6800  Alt+F1"},
                    Row{0x4E2B, "4E2B  keypad +"}, Row{0x0D2B, "0D2B  +"}, Row{0x1E61, "1E61  a"},
                    Row{0x0082, "0082  \x82"}, Row{0x9800, "9800  "}}) {
        EXPECT_EQ(check_keys_line(row.key), row.line);
    }
}

TEST(CheckKeysTest, TheListGrowsUntilEscComesTwiceInARow) {
    TestMachine machine = install_test_machine();
    // The first Esc is followed by another key, so it is listed and the run goes on; the last Esc
    // ends it unlisted, leaving four lines for five keys.
    for (KeyWord key : {keys::f1, keys::escape, KeyWord{0x1E61}, keys::escape, keys::escape}) {
        machine.keyboard->add_key(key);
    }
    show_key_words();
    EXPECT_TRUE(machine.keyboard->used_up());
    EXPECT_EQ(machine.keyboard->waits_past_end(), 0);
    std::string text = dump_screen_text();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              " TARVO key check: press a key to see its key word. Press Esc twice to end.");
    EXPECT_NE(text.find("\n\n 3B00  F1\n 011B  Esc\n 1E61  a\n 011B  Esc\n\n"), std::string::npos)
        << text;
}

}  // namespace
}  // namespace tarvo::machine
