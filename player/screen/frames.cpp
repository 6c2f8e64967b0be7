// Frames, centred titles and the scroll bar on the right frame edge.
#include <algorithm>

#include "player/screen/window_system.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

// Frame characters of the PC character set.
constexpr std::uint8_t corner_top_left = 201;      // ╔
constexpr std::uint8_t corner_top_right = 187;     // ╗
constexpr std::uint8_t corner_bottom_left = 200;   // ╚
constexpr std::uint8_t corner_bottom_right = 188;  // ╝
constexpr std::uint8_t edge_horizontal = 205;      // ═
constexpr std::uint8_t edge_vertical = 186;        // ║
constexpr std::uint8_t scroll_thumb = 219;         // █

struct Thumb {
    int offset = 0;  // rows below the first edge row
    int length = 0;
};

// Where the thumb goes on an edge of H rows for V shown lines of N, with
// `first` the first line shown.
Thumb thumb_position(int line_count, int height, int inner_height, int first) {
    double n = line_count;
    double h = height;
    double v = inner_height;
    Thumb thumb;
    thumb.length = static_cast<int>(std::max(v / n * h, 1.0));
    thumb.offset = first == 0 ? 0 : std::max(static_cast<int>(first / n * h), 1);
    if (thumb.offset + thumb.length + 2 >= height) {
        if (line_count < inner_height + first + 1) {
            thumb.offset -= 1;
        } else {
            thumb.offset = height - thumb.length - 3;
        }
    }
    return thumb;
}

// Frame, title and scroll bar again, after a change of border or title.
void repaint_border(const WindowRecord& window) {
    if (!window.shown) return;
    if (window.border_state != border_none) paint_frame(window);
    if (window.title) paint_title(window);
    if (window.scroll_bar) paint_scroll_bar(window);
}

void set_border_state(WindowRecord* window, int state) {
    if (!window || window->border_state == border_none) return;
    window->border_state = state;
    repaint_border(*window);
}

}  // namespace

namespace screen_internal {

void paint_frame(const WindowRecord& window) {
    std::uint8_t attribute = border_colour(window);
    int bottom = window.top + window.height - 1;
    int right = window.left + window.width - 1;
    auto put = [&](int row, int col, std::uint8_t character) {
        paint_cell(window, row, col, machine::make_cell(character, attribute));
    };
    for (int col = window.left + 1; col < right; ++col) {
        put(window.top, col, edge_horizontal);
        put(bottom, col, edge_horizontal);
    }
    for (int row = window.top + 1; row < bottom; ++row) {
        put(row, window.left, edge_vertical);
        put(row, right, edge_vertical);
    }
    put(window.top, window.left, corner_top_left);
    put(window.top, right, corner_top_right);
    put(bottom, window.left, corner_bottom_left);
    put(bottom, right, corner_bottom_right);
}

void paint_title(const WindowRecord& window) {
    if (!window.title) return;
    // A title longer than the text area is cut to its width; no window of
    // the player has one.
    int length = std::min(static_cast<int>(window.title->size()), std::max(window.inner_width, 0));
    std::uint8_t attribute = colour(machine::Attribute::window_title);
    int start = window.inner_left - 1 + (window.inner_width - length) / 2;
    Cell blank = machine::make_cell(' ', attribute);
    paint_cell(window, window.top, start, blank);
    for (int i = 0; i < length; ++i) {
        auto character = static_cast<std::uint8_t>((*window.title)[i]);
        paint_cell(window, window.top, start + 1 + i, machine::make_cell(character, attribute));
    }
    paint_cell(window, window.top, start + 1 + length, blank);
}

void paint_scroll_bar(const WindowRecord& window) {
    if (window.line_count <= 1 || window.height <= 1 ||
        window.inner_height >= window.line_count - 1) {
        return;
    }
    std::uint8_t attribute = border_colour(window);
    int col = window.left + window.width - 1;
    int first_edge_row = window.top + 1;
    int last_edge_row = window.top + window.height - 2;
    for (int row = first_edge_row; row <= last_edge_row; ++row) {
        paint_cell(window, row, col, machine::make_cell(edge_vertical, attribute));
    }
    Thumb thumb =
        thumb_position(window.line_count, window.height, window.inner_height, window.first_shown);
    for (int i = 0; i < thumb.length && thumb.offset + i + 2 < window.top + window.height - 1;
         ++i) {
        int row = first_edge_row + thumb.offset + i;
        // The thumb stays on the edge: it never covers a corner, wherever
        // the window stands on the screen.
        if (row < first_edge_row || row > last_edge_row) continue;
        paint_cell(window, row, col, machine::make_cell(scroll_thumb, attribute));
    }
}

}  // namespace screen_internal

void make_active(WindowRecord* window) {
    set_border_state(window, border_active);
}

void make_passive(WindowRecord* window) {
    set_border_state(window, border_passive);
}

void set_title(WindowRecord* window, std::string_view title) {
    if (!window || window->frame_type != Frame::with_title || !window->title) return;
    window->title->assign(title);
    // The whole top edge is repainted first, so a shorter title leaves no
    // letters of the longer one behind.
    repaint_border(*window);
}

}  // namespace tarvo::player
