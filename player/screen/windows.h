#pragma once
// The window manager: windows on the 80 x 25 text screen, painted from their
// own stored lines through a screen map that gives every cell to one shown
// window, so nothing is ever saved and restored under a window.
//
// Every operation accepts no window (nullptr) and then does nothing,
// answering 0 where it answers anything.

#include <cstdint>
#include <string_view>

#include "player/screen/window_record.h"

namespace tarvo::player {

// Empties the stacking list and the screen map and starts the serial counter
// at 1; windows left from an earlier start are destroyed. The video
// initialisation of the player start calls it (start_screen below).
void init_window_system();
// The player's start of the screen: the video initialisation, then the
// window system's.
void start_screen();
// Clears the screen, gives back the video state, palette and cursor shape of
// the time before start-up and puts the cursor at the top left.
void close_windows();

// What a window is made with: its kind, frame, title, place, cursor style.
struct WindowDescription {
    WindowKind kind{};
    Frame frame = Frame::none;
    const char* title = nullptr;  // shown by Frame::with_title only
    // Outer place and size, frame included.
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    CursorStyle cursor = CursorStyle::not_placed;
    // Whether writing scrolls the window to keep its text cursor in view.
    bool follow_cursor = true;
};
// A hidden, empty window, or none: for a frame type outside 1 to 4, when no
// memory is left (WN1, WN2, WN3 on the panic screen), when another existing
// window already has this kind (the kind is its line pool, which two windows
// cannot share), or when 255 windows exist (no distinct serial is left).
WindowRecord* create_window(const WindowDescription& description);
// Hides the window, frees its line store, releases its pool and the record.
void destroy_window(WindowRecord* window);
// The existing window of this kind, or none.
WindowRecord* find_window(WindowKind kind);
// Whether `window` is the record of an existing window: false for none and
// for a record that destroy_window has let go of, so a module that keeps a
// window between calls can tell that it is gone.
bool window_exists(const WindowRecord* window);

// Puts the window on top of the stacking list and paints it. Text the
// directives keep for a hidden author window is theirs to write once it is
// shown (show_with_deferred_text).
void show_window(WindowRecord* window);
// Takes the window off the screen and repaints what was under it.
void hide_window(WindowRecord* window);
// New outer place and size; the text area follows by the same differences.
void move_window(WindowRecord* window, int top, int left, int height, int width);
// Repaints a shown window: frame, title, text rows, scroll bar.
void redraw_window(WindowRecord* window);

// Text cursor and scrolling.
void set_cursor(WindowRecord* window, int row, int col);
// False when `line` is below 0 or above the line count.
bool set_first_shown(WindowRecord* window, int line);
void scroll_back_one(WindowRecord* window);
void scroll_forward_one(WindowRecord* window);
// The hardware cursor at the window's text cursor; true when placed with a shape.
bool place_cursor(const WindowRecord* window);

// Text.
void clear_window(WindowRecord* window);
enum class EraseMode {
    to_end_of_line = 1,
    to_end_of_window = 2,
    start_of_line_to_cursor = 3,
};
void erase(WindowRecord* window, EraseMode mode);
void set_attribute(WindowRecord* window, std::uint8_t attribute);

// Frames and titles.
void set_title(WindowRecord* window, std::string_view title);
void make_active(WindowRecord* window);
void make_passive(WindowRecord* window);

}  // namespace tarvo::player
