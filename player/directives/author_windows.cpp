/*
 * Gives lesson directives their windows by index: the index is turned into a window kind, the kind
 * is looked up among the existing windows, and a missing one can be created from a table of
 * default places. No pointer is cached here, so a returned one holds only until the window is
 * destroyed. Text held back for a hidden window is flagged in the shared output state.
 */
#include "player/directives/author_windows.h"

#include <array>

#include "player/directives/directive_state.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

struct WindowGeometry {
    int top;
    int left;
    int height;
    int width;
    // Off only for the T window; create_window gets it unchanged.
    bool follow_cursor;
};

// Default geometry of windows 23 to 35 when a directive first needs them:
// bordered with a frame for a title (none is given).
constexpr WindowGeometry full_page = {1, 1, 22, 78, true};
// clang-format off
constexpr std::array<WindowGeometry, 13> default_geometry = {{
    full_page,                                                  // directions
    full_page, full_page, full_page, full_page, full_page,      // F1..F5
    full_page, full_page, full_page, full_page, full_page,      // F6..F10
    {17, 0, 7, 80, true},                                       // D window
    {0, 0, 7, 80, false},                                       // T window
}};
// clang-format on

}  // namespace

WindowRecord* author_window(int index) {
    if (index < 0 || index >= author_window_count) return nullptr;
    return find_window(author_window_kind(index));
}

WindowRecord* author_window_or_create(int index) {
    // The table ends at index 12, so the question window, index 13, is neither created nor
    // returned here.
    if (index < 0 || index >= static_cast<int>(default_geometry.size())) return nullptr;
    // An existing window keeps its present place; the defaults count only at creation.
    if (WindowRecord* existing = author_window(index)) return existing;
    const WindowGeometry& place = default_geometry[index];
    return create_window({.kind = author_window_kind(index),
                          .frame = Frame::with_title,
                          .top = place.top,
                          .left = place.left,
                          .height = place.height,
                          .width = place.width,
                          .cursor = CursorStyle::not_placed,
                          .follow_cursor = place.follow_cursor});
}

WindowRecord* question_window() {
    return find_window(WindowKind::question_window);
}
WindowRecord* t_window() {
    return author_window(t_window_index);
}
WindowRecord* d_window() {
    return author_window(d_window_index);
}

bool is_question_window(const WindowRecord* window) {
    return window && window->kind == WindowKind::question_window;
}
bool is_t_window(const WindowRecord* window) {
    return window && window->kind == WindowKind::t_window;
}
bool is_d_window(const WindowRecord* window) {
    return window && window->kind == WindowKind::d_window;
}
bool defer_in_hidden_window(const WindowRecord* window) {
    if (!is_hidden_author_window(window)) return false;
    // replay_deferred_text takes this bit away again when it writes the stored text out.
    directive_state().output.deferred_mask |= window_bit(window);
    return true;
}

bool is_hidden_author_window(const WindowRecord* window) {
    return window && is_author_window(*window) && !window->shown;
}

void destroy_author_windows() {
    OutputState& output = directive_state().output;
    // Stops before the question window, which this call leaves standing.
    for (int index = 0; index < question_window_index; ++index) {
        WindowRecord* window = author_window(index);
        if (!window) continue;
        // Cleared before the window goes, or the output state would keep a pointer to a destroyed
        // window.
        if (output.current_window == window) output.current_window = nullptr;
        destroy_window(window);
    }
}

}  // namespace tarvo::player
