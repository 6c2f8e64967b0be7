// Clearing a window's text and erasing around its cursor.
#include <algorithm>

#include "lesson/pools.h"
#include "player/screen/window_system.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

void repaint_cursor_line(WindowRecord& window) {
    if (!window.shown) return;
    int area_row = window.cursor_row - window.first_shown;
    if (area_row >= 0 && area_row < window.inner_height) paint_text_row(window, area_row);
}

void cut_at_cursor(WindowRecord& window, LineSlot* slot) {
    if (slot && window.cursor_col < line_length(*slot)) cut_line(*slot, window.cursor_col);
}

// The cursor ends at the line's end, not where it was: with length 10 and column 4, cells 0 to 3
// turn blank and the column becomes 10. A column past the end is capped for the fill.
void blank_up_to_cursor(WindowRecord& window, LineSlot* slot) {
    if (!slot || !slot->cells) return;
    int length = line_length(*slot);
    Cell blank = machine::make_cell(' ', window.attribute);
    std::fill(slot->cells, slot->cells + std::min(window.cursor_col, length), blank);
    window.cursor_col = length;
}

}  // namespace

void clear_window(WindowRecord* window) {
    if (!window) return;
    pool_release(line_pool(window->kind));
    // The slots must be forgotten before the redraw, as their storage went with the pool.
    forget_all_lines(*window);
    window->cursor_row = 0;
    window->cursor_col = 0;
    window->line_count = 0;
    window->first_shown = 0;
    if (window->shown) {
        redraw_window(window);
    } else {
        window->has_content = false;
    }
}

void erase(WindowRecord* window, EraseMode mode) {
    if (!window) return;
    // The slot may be null: the helpers then change no text, but the repaint or the new line count
    // still follows.
    LineSlot* slot = find_line_slot(*window, window->cursor_row, ChainUse::writing);
    switch (mode) {
        case EraseMode::to_end_of_line:
            cut_at_cursor(*window, slot);
            repaint_cursor_line(*window);
            break;
        case EraseMode::to_end_of_window:
            cut_at_cursor(*window, slot);
            empty_lines(*window, window->cursor_row + 1, window->line_count);
            // The cursor's line stays as the last one, even if cut to nothing: row 4 leaves a
            // count of 5.
            window->line_count = window->cursor_row + 1;
            redraw_window(window);
            break;
        case EraseMode::start_of_line_to_cursor:
            blank_up_to_cursor(*window, slot);
            repaint_cursor_line(*window);
            break;
    }
}

}  // namespace tarvo::player
