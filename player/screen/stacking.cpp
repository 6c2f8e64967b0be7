// The stacking list: showing, hiding and moving windows.
#include <algorithm>

#include "player/screen/window_system.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

// Keeps two records in step: the front-to-back list of shown windows and the screen map, which
// says which window owns each cell. Showing a window puts it in front and claims its rectangle.
// Hiding or moving one hands the affected cells to the topmost window there and then repaints
// every shown window. The list and the window's geometry must be updated before cells are handed
// out, because the new owners are worked out from them.
struct Rectangle {
    int top, left, height, width;

    bool contains(int row, int col) const {
        return row >= top && row < top + height && col >= left && col < left + width;
    }
};

Rectangle outer_of(const WindowRecord& window) {
    return {window.top, window.left, window.height, window.width};
}

void take_off_stacking_list(WindowRecord* window) {
    std::erase(window_system().stacking, window);
}

// Gives every on-screen cell of the two rectangles to its topmost window;
// a cell of `vacated` that no window takes is blanked, so a moved window
// leaves nothing of itself behind.
void reassign_cells(const Rectangle& vacated, const Rectangle& taken) {
    // The walk covers the box around both rectangles, clipped to the screen. With rows 2 to 5
    // vacated and 10 to 12 taken it visits rows 2 to 12, and the test in the loop skips cells in
    // neither.
    int first_row = std::max(std::min(vacated.top, taken.top), 0);
    int last_row = std::min(std::max(vacated.top + vacated.height, taken.top + taken.height),
                            machine::screen_rows);
    int first_col = std::max(std::min(vacated.left, taken.left), 0);
    int last_col = std::min(std::max(vacated.left + vacated.width, taken.left + taken.width),
                            machine::screen_columns);
    for (int row = first_row; row < last_row; ++row) {
        for (int col = first_col; col < last_col; ++col) {
            bool in_vacated = vacated.contains(row, col);
            if (!in_vacated && !taken.contains(row, col)) continue;
            if (give_to_topmost(row, col) == 0 && in_vacated) {
                store_video_cell(row, col, blank_cell());
            }
        }
    }
}

}  // namespace

void show_window(WindowRecord* window) {
    if (!window) return;
    auto& stacking = window_system().stacking;
    // Removing first keeps a window that is already shown from being listed twice, so showing it
    // again just raises it.
    take_off_stacking_list(window);
    stacking.insert(stacking.begin(), window);
    // Must precede the redraw, since painting stores only cells the window owns.
    claim_rectangle(*window);
    window->shown = true;
    redraw_window(window);
}

void hide_window(WindowRecord* window) {
    if (!window || !window->shown) return;
    window->shown = false;
    // Off the list before any cell is handed out, or the window could get its own cells back.
    take_off_stacking_list(window);
    ScreenSpan span = on_screen_span(*window);
    Cell blank = blank_cell();
    // This also blanks cells of windows lying above; the redraw at the end restores them.
    for (int row = span.first_row; row < span.last_row; ++row) {
        for (int col = span.first_col; col < span.last_col; ++col)
            store_video_cell(row, col, blank);
    }
    for (int row = span.first_row; row < span.last_row; ++row) {
        for (int col = span.first_col; col < span.last_col; ++col) {
            if (owns_cell(*window, row, col)) give_to_topmost(row, col);
        }
    }
    redraw_every_shown_window();
}

void move_window(WindowRecord* window, int top, int left, int height, int width) {
    if (!window) return;
    if (top == window->top && left == window->left && height == window->height &&
        width == window->width) {
        return;
    }
    Rectangle old_place = outer_of(*window);
    // Shifting the text area by the same differences keeps the frame margin: moving top from 5 to
    // 8 takes inner_top from 6 to 9.
    window->inner_top += top - window->top;
    window->inner_left += left - window->left;
    window->inner_height += height - window->height;
    window->inner_width += width - window->width;
    window->top = top;
    window->left = left;
    window->height = height;
    window->width = width;
    // A hidden window owns no cells, so new geometry is enough until show_window claims them.
    if (!window->shown) return;
    reassign_cells(old_place, outer_of(*window));
    redraw_every_shown_window();
}

}  // namespace tarvo::player
