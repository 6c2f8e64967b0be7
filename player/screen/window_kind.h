#pragma once
// The kind of a window. A kind names one window (there is at most one of
// each), and its number is also the pool its line cells come from; for the
// author windows it is also the slot of the directive that switches to
// them. Those meanings meet only in the conversions below.

#include "lesson/directive_syntax.h"

namespace tarvo::player {

enum class WindowKind : int {
    exit_question_box = 10,
    banner = 11,
    scroll_help_line = 12,
    lesson_prompt_line = 13,
    colour_menu = 14,
    menu_window = 15,
    menu_help_lines = 16,
    panic_window = 17,
    message_line = 18,
    score_summary_box = 19,
    key_help_line = 20,
    // The author windows, 23 to 36: the directions window, help windows F1
    // (24) to F10 (33), the D, T and question windows.
    directions_window = 23,
    d_window = 34,
    t_window = 35,
    question_window = 36,
    drive_window = 52,
};

// The pool of the window's line cells.
constexpr int line_pool(WindowKind kind) {
    return static_cast<int>(kind);
}

// The author windows in their directive slots' order: index 0 is the
// directions window, 1 to 10 the help windows, 11 D, 12 T, 13 the question
// window.
inline constexpr int author_window_count = 14;
constexpr bool is_author_kind(WindowKind kind) {
    int number = static_cast<int>(kind);
    return number >= static_cast<int>(WindowKind::directions_window) &&
           number < static_cast<int>(WindowKind::directions_window) + author_window_count;
}
constexpr int author_index(WindowKind kind) {
    return static_cast<int>(kind) - static_cast<int>(WindowKind::directions_window);
}
constexpr WindowKind author_window_kind(int index) {
    return static_cast<WindowKind>(static_cast<int>(WindowKind::directions_window) + index);
}
inline constexpr int question_window_index = author_index(WindowKind::question_window);

// Help window F`function_key` (1 to 10), and the function key of a help
// window (0 for any other kind).
constexpr WindowKind help_window(int function_key) {
    return author_window_kind(function_key);
}
constexpr int help_window_key(WindowKind kind) {
    int index = author_index(kind);
    return index >= 1 && index <= 10 ? index : 0;
}

// The window a window-switching directive's slot switches to, and back.
constexpr WindowKind window_of_slot(int switch_slot) {
    return static_cast<WindowKind>(switch_slot);
}
constexpr int switch_slot_of(WindowKind kind) {
    return static_cast<int>(kind);
}
static_assert(window_of_slot(slot::directions) == WindowKind::directions_window);
static_assert(window_of_slot(slot::d_window) == WindowKind::d_window);
static_assert(window_of_slot(slot::t_window) == WindowKind::t_window);
static_assert(window_of_slot(slot::question) == WindowKind::question_window);
static_assert(window_of_slot(slot::last_window_switch) ==
              author_window_kind(author_window_count - 1));

}  // namespace tarvo::player
