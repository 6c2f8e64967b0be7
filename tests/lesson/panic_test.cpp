/*
 * Checks, in each edition, what the panic window shows, how it is dismissed and what it leaves
 * behind. A panic call returns only after an Esc, so each test that panics first queues one,
 * through dismiss_panic_screen or its own typed keys. As the window is gone by then, its look is
 * read from the presented screen, kept from the moment of waiting, while region gives the screen
 * as it stands afterwards. The expected window is built here as text and compared whole.
 */
#include "lesson/panic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/machine/machine.h"
#include "common/machine/services.h"
#include "lesson/pools.h"
#include "player/screen/panic_screen.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"
#include "tests/harness/screen_fixture.h"

namespace tarvo::player {
namespace {

using machine::Attribute;
namespace keys = machine::keys;

// One row of the panic window's text area (61 columns) between its edges.
std::string panic_row(const std::string& text) {
    // The padding counts bytes, so the text must be plain ASCII to fill 61 columns, and longer
    // text is cut there. The edge characters take three bytes each and are added afterwards.
    std::string row = text;
    row.resize(61, ' ');
    return "║" + row + "║";
}

std::string panic_screen_with(const std::string& message) {
    std::string edge;
    for (int i = 0; i < 61; ++i) edge += "═";
    // These 15 rows start at screen row 4, so index 4, the message, falls on screen row 8, index
    // 10 on row 14 and index 13 on row 17.
    const std::vector<std::string> rows = {
        "╔" + edge + "╗",
        panic_row(""),
        panic_row("             Tarvo is panicked because"),
        panic_row(""),
        panic_row(message),
        panic_row(""),
        panic_row(""),
        panic_row(" +   Please write down the  error message on the line above"),
        panic_row("     and show it to the monitor on duty or your instructor."),
        panic_row(""),
        panic_row(" +   Please exit  completely from Tarvo  (with the Esc key)"),
        panic_row("     and start over."),
        panic_row(""),
        panic_row("                   Press Esc to continue"),
        "╚" + edge + "╝",
    };
    std::string screen;
    for (const std::string& row : rows) screen += (screen.empty() ? "" : "\n") + row;
    return screen;
}

class PanicTest : public testing::InEachEdition<testing::ScreenFixture> {
protected:
    // The panic window's rectangle as the screen showed it while waiting for Esc.
    std::string shown_panic_screen() const { return presented_region(4, 8, 15, 63); }
    // Row 8 is the window's top row 4 plus 4; column 9 steps over the left edge.
    std::string shown_message_row() const { return presented_region(8, 9, 1, 61); }
};

INSTANTIATE_TEST_SUITE_P(BothEditions, PanicTest, testing::both_editions(), testing::edition_name);

TEST_P(PanicTest, TheMessageShowsInTheFixedTextOnRowThree) {
    dismiss_panic_screen();
    panic("TA1: Cannot open TARVO script");
    EXPECT_EQ(shown_panic_screen(), panic_screen_with("TA1: Cannot open TARVO script"));
    // The marked word is bold, its neighbours normal text.
    std::string exit_line = " +   Please exit  completely from Tarvo  (with the Esc key)";
    // Esc is at index 51 of the line, so columns 60 to 62 must be bold and columns 59 and 63
    // normal.
    int esc_col = 9 + static_cast<int>(exit_line.find("Esc"));
    EXPECT_EQ(presented_attribute(14, esc_col - 1), colour(Attribute::normal_text));
    for (int col = esc_col; col < esc_col + 3; ++col) {
        EXPECT_EQ(presented_attribute(14, col), colour(Attribute::bold_text)) << col;
    }
    EXPECT_EQ(presented_attribute(14, esc_col + 3), colour(Attribute::normal_text));
    // Nineteen blanks and "Press " put Esc at index 25 of this row; index 24 is the blank before
    // it.
    EXPECT_EQ(presented_attribute(17, 9 + 24), colour(Attribute::normal_text));
    EXPECT_EQ(presented_attribute(17, 9 + 25), colour(Attribute::bold_text));
    EXPECT_EQ(presented_attribute(4, 8), colour(Attribute::active_border));
    // Dismissed, the window is gone.
    EXPECT_FALSE(find_window(WindowKind::panic_window)->shown);
    EXPECT_EQ(region(4, 8, 15, 63).find_first_not_of(" \n"), std::string::npos);
}

TEST_P(PanicTest, ThePoolOfThePanicWindowHoldsItsLinesAndTheSuffix) {
    // Seven lines with text (rows 1, 3, 6, 7, 9, 10 and 12) and the 22 bytes
    // of ": Out of memory (RAM)" with its end mark.
    std::size_t line_bytes = GetParam() == Edition::russian ? 202 : 162;
    // That makes 1156 bytes, or 1436 in the Russian edition, whose lines take 40 bytes more each.
    EXPECT_EQ(pool_bytes_used(line_pool(WindowKind::panic_window)), 7 * line_bytes + 22);
    EXPECT_EQ(out_of_memory_message("TA2"), "TA2: Out of memory (RAM)");
    // Preparing again starts the pool afresh.
    prepare_panic_screen();
    EXPECT_EQ(pool_bytes_used(line_pool(WindowKind::panic_window)), 7 * line_bytes + 22);
}

TEST_P(PanicTest, TheSecondOfTwoMessagesReplacesTheFirst) {
    dismiss_panic_screen();
    panic(std::string(55, 'X'));
    EXPECT_EQ(shown_message_row(), std::string(55, 'X') + std::string(6, ' '));
    dismiss_panic_screen();
    panic("CM1: TARVO cannot find the lesson database");
    // This message has 42 characters against the 55 before it, so a row that was not blanked first
    // would still end in 13 X's.
    EXPECT_EQ(shown_panic_screen(),
              panic_screen_with("CM1: TARVO cannot find the lesson database"));
    EXPECT_EQ(panics(), 2);
}

TEST_P(PanicTest, OnlyEscDismissesThePanicScreen) {
    wait_ms(1);
    type_keys({keys::enter, keys::space, testing::key_for_character('x'), keys::f1,
               machine::make_key(0x1B, 0),  // an extended key whose scan code is 27
               keys::escape});
    panic("RC11: TARVO cannot find the roll book");
    EXPECT_TRUE(machine_.keyboard->used_up());
    // Together with the check above, this shows that panic read up to the Esc and not beyond it.
    EXPECT_EQ(machine_.keyboard->waits_past_end(), 0);
}

TEST_P(PanicTest, KeysTypedBeforeTheMessageDoNotDismissIt) {
    // These go straight into the machine's key queue, so panic has to empty that queue before it
    // starts to wait.
    machine::the_machine().keys.push(keys::escape);
    machine::the_machine().keys.push(keys::escape);
    dismiss_panic_screen();
    panic("DB1: Cannot open BASE.TB");
    // Had the early Esc dismissed it, the scripted Esc would still be waiting.
    EXPECT_TRUE(machine_.keyboard->used_up());
}

TEST_P(PanicTest, TheWindowsUnderThePanicScreenArePaintedAgainFromTheirText) {
    WindowRecord* question = create_window({.kind = WindowKind::question_window,
                                            .frame = Frame::with_title,
                                            .title = "LESSON",
                                            .top = 0,
                                            .left = 0,
                                            .height = 24,
                                            .width = 80,
                                            .cursor = CursorStyle::underline});
    std::string text;
    // 22 rows of 78 characters fill the window inside its edges. Each row has its own letter, so a
    // row painted back in the wrong place would show.
    for (int i = 0; i < 22; ++i) text += std::string(78, static_cast<char>('a' + i % 26)) + "\n";
    write_text(question, text);
    show_window(question);
    std::string before = region(0, 0, 25, 80);
    dismiss_panic_screen();
    panic("TL1: Out of memory (RAM)");
    // Without this, the next check would pass even if the panic window had never covered the text.
    EXPECT_NE(presented_region(0, 0, 25, 80), before);
    EXPECT_EQ(region(0, 0, 25, 80), before);
}

TEST_P(PanicTest, TheMachineLayersFailuresShowOnThePanicScreen) {
    dismiss_panic_screen();
    EXPECT_FALSE(machine::server_check("\\TARVO\\NOWHERE"));
    EXPECT_EQ(last_panic_message(), "TARVO cannot access the server");
    // Three bytes skip the left edge character and leave the 61 padded columns.
    EXPECT_EQ(shown_message_row(), panic_row("TARVO cannot access the server").substr(3, 61));

    while (pool_blocks_in_use() < block_table_size) pool_alloc(9, 101);
    dismiss_panic_screen();
    // The loop above used up the block table: two pieces of 101 bytes never share a block of pool
    // 9, so each request opened another. A request that needs a new block now finds no entry.
    EXPECT_EQ(pool_alloc(4, 10), nullptr);
    if (GetParam() == Edition::russian) {
        // The Russian edition fails a full block table without a message.
        EXPECT_EQ(panics(), 1);
        return;
    }
    EXPECT_EQ(last_panic_message(), "NO MEMORY BLOCK");
    EXPECT_EQ(shown_message_row(), panic_row("NO MEMORY BLOCK").substr(3, 61));
    EXPECT_EQ(panics(), 2);
}

TEST_P(PanicTest, AMessageShowsEvenWhenNoMemoryIsLeft) {
    // The panic window's pool nearly full and the block table full: the
    // message row must not need memory of its own.
    std::size_t used = pool_bytes_used(line_pool(WindowKind::panic_window));
    // A request must stay below the block size, so this is the largest that still fits; it leaves
    // one byte, which no later request can get.
    pool_alloc(line_pool(WindowKind::panic_window),
               pool_block_sizes[line_pool(WindowKind::panic_window)] - used - 1);
    while (pool_blocks_in_use() < block_table_size) pool_alloc(9, 101);
    dismiss_panic_screen();
    panic("WN7B The author wrote too large script.: Out of memory (RAM)");
    EXPECT_EQ(shown_panic_screen(),
              panic_screen_with("WN7B The author wrote too large script.: Out of memory (RAM)"));
    EXPECT_EQ(panics(), 1);
}

TEST_P(PanicTest, AMessageStaysOnItsRow) {
    dismiss_panic_screen();
    // The first nine characters fill nine cells, which leaves 61 - 9 = 52 columns for the m's.
    panic("A\nB\x1b[2JC\t" + std::string(100, 'm'));
    // Control characters show as blanks; the row holds 80 cells, 61 of them shown.
    EXPECT_EQ(shown_panic_screen(), panic_screen_with("A B [2JC " + std::string(52, 'm')));
}

TEST_P(PanicTest, WithoutAPanicWindowTheMessageStillWaitsForEsc) {
    // Starts the screen again without a panic window, as the null lookup at the end confirms.
    start_screen(GetParam(), 5, false);
    std::string before = region(0, 0, 25, 80);
    dismiss_panic_screen();
    panic("MA1: Out of memory (RAM)");
    EXPECT_TRUE(machine_.keyboard->used_up());
    EXPECT_EQ(region(0, 0, 25, 80), before);
    EXPECT_EQ(find_window(WindowKind::panic_window), nullptr);
}

TEST_P(PanicTest, TheMarkedLinesGoThroughTheReplaceableMarkedTextWriter) {
    std::vector<std::string> written;
    prepare_panic_screen([&](WindowRecord* window, std::string_view text) {
        // The view is copied, since the text behind it may not outlast the call.
        written.emplace_back(text);
        return write_text(window, "<marked>\n");
    });
    ASSERT_EQ(written.size(), 2u);
    // The literal is split after \x02 because E is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    EXPECT_EQ(written[0],
              " +   Please exit  completely from Tarvo  (with the \x02"
              "Esc\x02 key)\n");
    EXPECT_EQ(written[1],
              "                   Press \x02"
              "Esc\x02 to continue");
    dismiss_panic_screen();
    panic("PL1");
    // The replacement written by the callback stands where the exit line would start, so the
    // window shows what the given writer wrote.
    EXPECT_EQ(presented_region(14, 9, 1, 8), "<marked>");
}

}  // namespace
}  // namespace tarvo::player
