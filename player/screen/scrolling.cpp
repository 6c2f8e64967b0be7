// The text cursor of a window and scrolling its text.
#include <algorithm>

#include "common/machine/bios_video.h"
#include "common/machine/services.h"
#include "player/screen/window_system.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

int text_position(int value) {
    return std::clamp(value, 0, max_text_position);
}

// After first_shown moved by one line: the video BIOS scrolls the text area
// and only the new row is painted. When another window covers part of the
// text area the BIOS scroll would move that window's cells too, so the text
// rows are painted instead.
void show_scrolled_by_one(WindowRecord& window, bool forward) {
    // The caller has already moved first_shown, so a hidden window keeps its new place without any
    // painting.
    if (!window.shown) return;
    if (text_area_unobstructed(window)) {
        int bottom = window.inner_top + window.inner_height - 1;
        int right = window.inner_left + window.inner_width - 1;
        if (forward) {
            machine::bios_scroll_up(1, window.attribute, window.inner_top, window.inner_left,
                                    bottom, right);
        } else {
            machine::bios_scroll_down(1, window.attribute, window.inner_top, window.inner_left,
                                      bottom, right);
        }
        count_bios_scroll();
        paint_text_row(window, forward ? window.inner_height - 1 : 0);
    } else {
        paint_all_text_rows(window);
    }
    // The thumb's place depends on first_shown, so it is painted again after either way of
    // scrolling.
    if (window.scroll_bar) paint_scroll_bar(window);
}

}  // namespace

// Stores the position first, then scrolls if the row is out of view and the window follows its
// cursor. A row just outside the shown ones costs a one-line scroll; one further away costs a full
// redraw.
void set_cursor(WindowRecord* window, int row, int col) {
    if (!window) return;
    window->cursor_row = text_position(row);
    window->cursor_col = text_position(col);
    row = window->cursor_row;
    int shown_rows = window->inner_height;
    bool among_shown = row >= window->first_shown && row <= window->first_shown + shown_rows - 1;
    if (among_shown || !window->follow_cursor) return;
    if (row == window->first_shown + shown_rows) {
        // Moves only if line_count reaches past the shown rows, as scroll_forward_one checks for
        // itself.
        scroll_forward_one(window);
    } else if (window->first_shown == row + 1) {
        scroll_back_one(window);
    } else {
        // Puts the row near the middle: row 40 in 22 rows gives 29, while row 5 would give -6 and
        // becomes 0.
        window->first_shown = std::max(row - shown_rows / 2, 0);
        redraw_window(window);
    }
}

bool set_first_shown(WindowRecord* window, int line) {
    // A refused line leaves the window untouched. The popup viewer's End key relies on this, as it
    // passes a negative line when the text is shorter than the window.
    if (!window || line < 0 || line > window->line_count) return false;
    window->first_shown = line;
    redraw_window(window);
    return true;
}

void scroll_back_one(WindowRecord* window) {
    if (!window || window->first_shown <= 0 || window->inner_height <= 0) return;
    --window->first_shown;
    show_scrolled_by_one(*window, false);
}

void scroll_forward_one(WindowRecord* window) {
    // Stops once the last line is in view: 50 lines in 22 rows never scroll past first_shown 28.
    if (!window || window->inner_height <= 0 ||
        window->first_shown + window->inner_height >= window->line_count) {
        return;
    }
    ++window->first_shown;
    show_scrolled_by_one(*window, true);
}

bool place_cursor(const WindowRecord* window) {
    if (!window) return false;
    machine::CursorPlacement placement;
    placement.cursor_row = window->cursor_row;
    placement.cursor_col = window->cursor_col;
    placement.first_shown = window->first_shown;
    placement.inner_top = window->inner_top;
    placement.inner_left = window->inner_left;
    placement.inner_height = window->inner_height;
    placement.inner_width = window->inner_width;
    // The style crosses as a bare int, so the CursorStyle values must mean the same to the machine
    // layer.
    placement.cursor_style = static_cast<int>(window->cursor_style);
    return machine::place_cursor(placement);
}

}  // namespace tarvo::player
