#pragma once
// A window of the text screen: its place, frame, cursor and the store of its
// text lines. The window manager (windows.h) and the text writer
// (text_writer.h) are the only code that changes these fields; the modules
// above read them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/machine/services.h"
#include "common/machine/video_memory.h"
#include "player/screen/window_kind.h"

namespace tarvo::player {

using machine::Cell;

// Frame types; any other value is refused by create_window.
enum class Frame : int {
    with_title = 1,  // frame, centred title and scroll bar
    plain = 2,       // frame only
    none = 3,        // 3 and 4: no frame, alike
    none_too = 4,
};

// Border states.
inline constexpr int border_none = 0;
inline constexpr int border_passive = 1;
inline constexpr int border_active = 2;

// Cursor styles; the numbers are the machine's cursor shapes.
enum class CursorStyle : int {
    not_placed = 0,
    underline = 1,
    block = 2,
};

inline constexpr int lines_per_page = 25;
// The general edition stores at most this many cells of a line; a line's
// cells are allocated one longer, for the end mark.
inline constexpr int max_stored_cells = 80;
inline constexpr int general_line_cells = max_stored_cells + 1;
// The Russian edition stores lines in full, in cells of at least this capacity.
inline constexpr int russian_minimum_capacity = 100;
// Cursor lines and columns are 16-bit numbers; moves saturate here.
inline constexpr int max_text_position = 32767;

// One line of a window's text.
struct LineSlot {
    // General edition: the number of cells of the line. Russian edition: the
    // capacity of `cells`. Either way the line ends at its first 0 cell.
    std::uint16_t size = 0;
    // The cells in the window's pool, or none until the line receives text.
    Cell* cells = nullptr;
};

// One page of the line store: line n is slot n mod 25 of page n div 25.
struct LinePage {
    std::array<LineSlot, lines_per_page> slots{};
    std::unique_ptr<LinePage> next;
    LinePage* previous = nullptr;

    LinePage() = default;
    LinePage(const LinePage&) = delete;
    LinePage& operator=(const LinePage&) = delete;
    // Frees the rest of the chain one page at a time, so a long chain never
    // recurses deeply.
    ~LinePage() {
        while (next) next = std::move(next->next);
    }
};

struct WindowRecord {
    Frame frame_type{};
    bool follow_cursor = false;
    // Outer size and position, frame included.
    int height = 0;
    int width = 0;
    int top = 0;
    int left = 0;
    // The text area.
    int inner_height = 0;
    int inner_width = 0;
    int inner_top = 0;
    int inner_left = 0;
    std::optional<std::string> title;  // frame type 1 only
    CursorStyle cursor_style = CursorStyle::not_placed;
    // The text cursor: line of the window's text and column, from 0.
    int cursor_row = 0;
    int cursor_col = 0;
    int line_count = 0;
    int first_shown = 0;
    // 1 to 255, distinct among existing windows: the window's mark in the screen map.
    int serial = 0;
    bool shown = false;
    // Set by the directive writer when something visible is written.
    bool has_content = false;
    std::uint8_t attribute = 0;
    // The colour the attribute toggles and an escape reset go back to.
    machine::Attribute plain_text = machine::Attribute::normal_text;
    std::unique_ptr<LinePage> lines;
    // Its line cells come from the kind's pool (line_pool).
    WindowKind kind{};
    bool scroll_bar = false;
    int border_state = border_none;
};

inline bool is_author_window(const WindowRecord& window) {
    return is_author_kind(window.kind);
}

}  // namespace tarvo::player
