#pragma once
// The window manager's module state and the helpers its files share. Only
// player/screen includes this header.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/machine/services.h"
#include "common/machine/video_memory.h"
#include "player/screen/window_record.h"

namespace tarvo::player::screen_internal {

inline constexpr int highest_serial = 255;  // the screen map keeps 8 bits; 0 is no window

struct WindowSystem {
    // Every existing window, in order of creation; owns the records.
    std::vector<std::unique_ptr<WindowRecord>> windows;
    // The shown windows, top first.
    std::vector<WindowRecord*> stacking;
    // The serial of the window that owns each screen cell, 0 for none.
    std::array<std::uint8_t, machine::screen_cells> screen_map{};
    int serial_counter = 1;
};

// One screen, one window system: windows are reached by kind from every
// layer, as the screen they share.
WindowSystem& window_system();

// Colours of the window system, as the video set-up and the colour settings left them.
inline std::uint8_t colour(machine::Attribute which) {
    return machine::video_settings().attribute(which);
}
inline Cell blank_cell() {
    return machine::make_cell(' ', colour(machine::Attribute::normal_text));
}
inline std::uint8_t border_colour(const WindowRecord& window) {
    return colour(window.border_state == border_active ? machine::Attribute::active_border
                                                       : machine::Attribute::passive_border);
}

inline bool on_screen(int row, int col) {
    return row >= 0 && row < machine::screen_rows && col >= 0 && col < machine::screen_columns;
}

// --- screen map (screen_map.cpp)
// The part of a window's outer rectangle that lies on the screen: rows
// first_row .. last_row - 1, columns first_col .. last_col - 1.
struct ScreenSpan {
    int first_row, last_row, first_col, last_col;
};
ScreenSpan on_screen_span(const WindowRecord& window);
bool owns_cell(const WindowRecord& window, int row, int col);
bool outer_contains(const WindowRecord& window, int row, int col);
// Marks every on-screen cell of the window's outer rectangle as its own.
void claim_rectangle(const WindowRecord& window);
// Gives the cell to the topmost shown window whose outer rectangle contains
// it, or to none; answers the new owner's serial.
std::uint8_t give_to_topmost(int row, int col);
// True when every cell of the text area is on the screen and the window's own.
bool text_area_unobstructed(const WindowRecord& window);

// --- painting (painting.cpp)
// Stores one cell into video memory; on CGA through the retrace-synchronised store.
void store_video_cell(int row, int col, Cell cell);
// Counts a one-line scroll made by the video BIOS.
void count_bios_scroll();
// Stores the cell only when the window owns it.
void paint_cell(const WindowRecord& window, int row, int col, Cell cell);
// Paints row `area_row` of the text area from the line shown there.
void paint_text_row(WindowRecord& window, int area_row);
void paint_all_text_rows(WindowRecord& window);
void redraw_every_shown_window();

// --- frames (frames.cpp)
void paint_frame(const WindowRecord& window);
void paint_title(const WindowRecord& window);
void paint_scroll_bar(const WindowRecord& window);

// --- line store (line_store.cpp)
enum class ChainUse { writing, painting };
// The slot of `line`, or none when its page was never made.
LineSlot* find_line_slot(WindowRecord& window, int line, ChainUse use);
// The slot of `line`, adding zero-filled pages as needed; none when a page
// cannot be had.
LineSlot* make_line_slot(WindowRecord& window, int line);
// Cells up to the end mark (the first 0 cell).
int line_length(const LineSlot& slot);
// Cuts the line at `col` when it is at least that long.
void cut_line(LineSlot& slot, int col);
void empty_line(LineSlot& slot);
// Empties lines first .. end - 1.
void empty_lines(WindowRecord& window, int first, int end);
// Forgets every line's cells (their pool is being released).
void forget_all_lines(WindowRecord& window);
// A zero-filled page from the heap, or none when the heap has none to give.
std::unique_ptr<LinePage> new_line_page();

// --- heap allocations of the window manager (window_records.cpp). Tests make
// them fail to reach the out-of-memory paths.
bool heap_allocation_allowed();

}  // namespace tarvo::player::screen_internal
