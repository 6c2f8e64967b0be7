// Painting windows from their stored lines, one cell at a time, into the
// cells the screen map gives them.
#include "common/machine/bios_video.h"
#include "player/screen/screen_counters.h"
#include "player/screen/window_system.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

ScreenCounters& counters() {
    // One set of counts serves all windows; reading, resetting and counting all go through this
    // object.
    static ScreenCounters counts;
    return counts;
}

}  // namespace

const ScreenCounters& screen_counters() {
    return counters();
}
void reset_screen_counters() {
    counters() = ScreenCounters{};
}

namespace screen_internal {

void count_bios_scroll() {
    ++counters().bios_scrolls;
}

void store_video_cell(int row, int col, Cell cell) {
    // Tested before the count, so a cell off the screen is neither stored nor counted.
    if (!on_screen(row, col)) return;
    ++counters().cell_stores;
    // A CGA shows snow unless every store waits for the retrace.
    if (machine::video_settings().display_type == 1) {
        machine::store_cell_synced(row * machine::screen_columns + col, cell);
    } else {
        machine::store_cell(row, col, cell);
    }
}

void paint_cell(const WindowRecord& window, int row, int col, Cell cell) {
    // Cells the screen map does not give to this window are dropped here, which lets callers paint
    // a partly covered window in full.
    if (owns_cell(window, row, col)) store_video_cell(row, col, cell);
}

void paint_text_row(WindowRecord& window, int area_row) {
    int row = window.inner_top + area_row;
    if (row < 0 || row >= machine::screen_rows) return;
    const LineSlot* slot =
        find_line_slot(window, window.first_shown + area_row, ChainUse::painting);
    int length = slot ? line_length(*slot) : 0;
    Cell blank = blank_cell();
    // The loop covers the full inner width, not just the line's length, so blanks overwrite
    // whatever a longer line left there. A line without a slot has length 0 and comes out all
    // blank.
    for (int i = 0; i < window.inner_width; ++i) {
        paint_cell(window, row, window.inner_left + i, i < length ? slot->cells[i] : blank);
    }
}

void paint_all_text_rows(WindowRecord& window) {
    for (int area_row = 0; area_row < window.inner_height; ++area_row) {
        paint_text_row(window, area_row);
    }
}

void redraw_every_shown_window() {
    // Hidden windows in the list are passed over by redraw_window itself.
    for (WindowRecord* window : window_system().stacking) redraw_window(window);
}

}  // namespace screen_internal

void redraw_window(WindowRecord* window) {
    if (!window || !window->shown) return;
    // The frame has to come first: the title overwrites part of its top edge and the scroll bar
    // its right edge, so painting it later would wipe both out.
    if (window->border_state != border_none) paint_frame(*window);
    if (window->title) paint_title(*window);
    paint_all_text_rows(*window);
    if (window->scroll_bar) paint_scroll_bar(*window);
}

}  // namespace tarvo::player
