// The screen map: which shown window owns each screen cell.
#include <algorithm>

#include "player/screen/window_system.h"

namespace tarvo::player::screen_internal {

namespace {

// Cells are numbered row by row, so row 2, column 5 is entry 165 on the 80-column screen. The
// position isn't checked here; callers test it or clip it first.
std::uint8_t& map_cell(int row, int col) {
    return window_system().screen_map[row * machine::screen_columns + col];
}

// Serials run from 1 to 255, so one fits a byte and 0 is left to mean a cell without an owner.
std::uint8_t mark_of(const WindowRecord& window) {
    return static_cast<std::uint8_t>(window.serial);
}

}  // namespace

bool owns_cell(const WindowRecord& window, int row, int col) {
    return on_screen(row, col) && map_cell(row, col) == mark_of(window);
}

bool outer_contains(const WindowRecord& window, int row, int col) {
    return row >= window.top && row < window.top + window.height && col >= window.left &&
           col < window.left + window.width;
}

// The last row and column are exclusive. A window at row 20 with height 10 gives rows 20 up to 25,
// and one wholly off the screen gives a span whose loops don't run.
ScreenSpan on_screen_span(const WindowRecord& window) {
    return {std::max(window.top, 0), std::min(window.top + window.height, machine::screen_rows),
            std::max(window.left, 0),
            std::min(window.left + window.width, machine::screen_columns)};
}

// Overwrites the marks of other windows, so the window must already be first in the stacking list
// for map and list to agree.
void claim_rectangle(const WindowRecord& window) {
    ScreenSpan span = on_screen_span(window);
    for (int row = span.first_row; row < span.last_row; ++row) {
        for (int col = span.first_col; col < span.last_col; ++col) {
            map_cell(row, col) = mark_of(window);
        }
    }
}

// The list runs from the topmost window down, so the first one containing the cell wins. Only the
// map changes; painting is left to the caller.
std::uint8_t give_to_topmost(int row, int col) {
    if (!on_screen(row, col)) return 0;
    std::uint8_t owner = 0;
    for (const WindowRecord* shown : window_system().stacking) {
        if (outer_contains(*shown, row, col)) {
            owner = mark_of(*shown);
            break;
        }
    }
    map_cell(row, col) = owner;
    return owner;
}

bool text_area_unobstructed(const WindowRecord& window) {
    if (window.inner_top < 0 || window.inner_left < 0 ||
        window.inner_top + window.inner_height > machine::screen_rows ||
        window.inner_left + window.inner_width > machine::screen_columns) {
        return false;
    }
    for (int row = window.inner_top; row < window.inner_top + window.inner_height; ++row) {
        for (int col = window.inner_left; col < window.inner_left + window.inner_width; ++col) {
            if (map_cell(row, col) != mark_of(window)) return false;
        }
    }
    return true;
}

}  // namespace tarvo::player::screen_internal
