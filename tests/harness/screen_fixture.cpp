/*
 * Starts the player's screen code on the test machine and gives tests three views of the result:
 * the lines stored in a window, live video memory, and the frame last presented. start_screen() is
 * the centre: SetUp() runs it with the general edition, and a test may call it again for another
 * edition or display type. Module state is shared across the process, so it is reset before each
 * start and again in TearDown(). The readers return plain text and attribute bytes for direct
 * comparison.
 */
#include "tests/harness/screen_fixture.h"

#include "common/machine/bios_video.h"
#include "common/machine/report.h"
#include "common/machine/utf8.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/base/ui_strings.h"
#include "player/screen/heap_faults.h"
#include "player/screen/panic_screen.h"
#include "player/screen/screen_counters.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"
#include "player/session/player_reset.h"

namespace tarvo::testing {

namespace {

// The cell reader is a parameter so that live memory and the presented frame are turned into text
// by the same code. Rows are separated, not terminated: a 2 by 3 region gives "abc\ndef".
template <typename ReadCell>
std::string region_of(int top, int left, int height, int width, ReadCell read) {
    std::string out;
    for (int row = top; row < top + height; ++row) {
        if (row > top) out += '\n';
        for (int col = left; col < left + width; ++col) {
            machine::append_utf8(out,
                                 machine::glyph_for_byte(machine::cell_character(read(row, col)),
                                                         machine::the_machine().character_set));
        }
    }
    return out;
}

// Every module back to program start, but for the string file: the player
// reads it once before the screen starts, so a test that loaded it keeps it
// across a screen restart.
void reset_screen_modules() {
    // The strings are copied out before the reset wipes them. Copying from 0 up to and including
    // last_used_string keeps each string at its own number when the vector is handed back.
    std::vector<std::string> strings;
    for (int number = 0; number <= player::last_used_string; ++number)
        strings.push_back(player::ui_string(number));
    // Held by value for the same reason: a reference would see the table after the reset.
    player::CompositionTable composition = player::composition_table();
    player::reset_player_state(player::ResetScope::program);
    player::set_ui_strings(std::move(strings));
    player::set_composition_table(std::move(composition));
    // An empty reporter removes the one in place, so a callback set for one screen start does not
    // carry into the next.
    machine::set_failure_reporter({});
}

}  // namespace

void ScreenFixture::SetUp() {
    LabFixture::SetUp();
    start_screen(player::Edition::general);
}

void ScreenFixture::TearDown() {
    reset_screen_modules();
    // The edition is process-wide, so a test that ran the Russian one must not leave it for the
    // next test.
    player::set_current_edition(player::Edition::general);
    LabFixture::TearDown();
}

void ScreenFixture::start_screen(player::Edition edition, int display_type,
                                 bool with_panic_screen) {
    if (machine::the_machine().display_type != display_type) {
        // Installing a machine replaces the handles in machine_, so pointers taken from it earlier
        // must not be kept, and keys are best scripted after this call.
        machine_ = machine::install_test_machine(display_type);
    }
    reset_screen_modules();
    // The edition has to be set before the player's start_screen(), which takes no edition
    // argument and so can only read the current one.
    player::set_current_edition(edition);
    player::start_screen();
    if (with_panic_screen) player::prepare_panic_screen();
    player::reset_screen_counters();
    // Taken last, so that panics() counts from here: with 2 at this point and 3 later, it returns
    // 1.
    panics_at_start_ = player::panic_screens_shown();
}

int ScreenFixture::panics() const {
    return player::panic_screens_shown() - panics_at_start_;
}

std::string ScreenFixture::line_text(player::WindowRecord* window, int line) {
    std::string text;
    player::LinePage* page = window->lines.get();
    for (int steps = line / player::lines_per_page; page && steps > 0; --steps) {
        page = page->next.get();
    }
    if (!page) return text;
    const player::LineSlot& slot = page->slots[line % player::lines_per_page];
    // A zero cell ends the line. A missing page, a slot without cells and a line that starts with
    // the zero cell all give an empty string; line_has_cells() tells the last case from the
    // others.
    for (int i = 0; slot.cells && slot.cells[i] != 0; ++i) {
        text += static_cast<char>(machine::cell_character(slot.cells[i]));
    }
    return text;
}

std::uint8_t ScreenFixture::line_attribute(player::WindowRecord* window, int line, int col) {
    player::LinePage* page = window->lines.get();
    for (int steps = line / player::lines_per_page; page && steps > 0; --steps) {
        page = page->next.get();
    }
    if (!page) return 0;
    const player::LineSlot& slot = page->slots[line % player::lines_per_page];
    // The column is not compared with the line's length, so col must lie within its cells. A
    // result of 0 also stands for a line that has no cells.
    return slot.cells ? machine::cell_attribute(slot.cells[col]) : 0;
}

bool ScreenFixture::line_has_cells(player::WindowRecord* window, int line) {
    player::LinePage* page = window->lines.get();
    for (int steps = line / player::lines_per_page; page && steps > 0; --steps) {
        page = page->next.get();
    }
    return page && page->slots[line % player::lines_per_page].cells != nullptr;
}

std::string ScreenFixture::numbered_lines(int count, const std::string& prefix) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The separator goes before each line but the first, so count 3 with prefix "L" gives
        // "L0\nL1\nL2" and count 0 gives an empty string.
        if (i > 0) text += '\n';
        text += prefix + std::to_string(i);
    }
    return text;
}

std::string ScreenFixture::region(int top, int left, int height, int width) {
    // Reads video memory as it is now, including changes that have not been presented yet.
    return region_of(top, left, height, width,
                     [](int r, int c) { return machine::read_cell(r, c); });
}

std::string ScreenFixture::presented_region(int top, int left, int height, int width) const {
    const auto& cells = machine_.display->shown().cells;
    // Presented cells form one flat array, row after row: with 80 columns, row 2, column 5 is
    // index 165.
    return region_of(top, left, height, width,
                     [&](int r, int c) { return cells[r * machine::screen_columns + c]; });
}

std::uint8_t ScreenFixture::presented_attribute(int row, int col) const {
    return machine::cell_attribute(
        machine_.display->shown().cells[row * machine::screen_columns + col]);
}

std::uint8_t ScreenFixture::attribute_at(int row, int col) {
    return machine::cell_attribute(machine::read_cell(row, col));
}

}  // namespace tarvo::testing
