#pragma once
// The author windows that lesson text addresses by name: the directions
// window, help windows F1 to F10, the D and T windows (indexes 0 to 12,
// kind = index + 23) and the question window (index 13, kind 36).

#include "player/directives/directive_state.h"
#include "player/screen/window_kind.h"

namespace tarvo::player {

struct WindowRecord;

inline constexpr int directions_index = 0;
inline constexpr int d_window_index = 11;
inline constexpr int t_window_index = 12;

// The existing author window of `index` (0 to 13), or none.
WindowRecord* author_window(int index);
// The window of `index` (0 to 12), created hidden from its default geometry
// when it does not exist yet; none when it cannot be created.
WindowRecord* author_window_or_create(int index);
WindowRecord* question_window();
WindowRecord* t_window();
WindowRecord* d_window();

bool is_question_window(const WindowRecord* window);
bool is_t_window(const WindowRecord* window);
bool is_d_window(const WindowRecord* window);
bool is_hidden_author_window(const WindowRecord* window);
// For a hidden author window: marks its text as deferred from here on and
// answers true (the directive then waits for the window to be shown).
bool defer_in_hidden_window(const WindowRecord* window);

// Destroys the author windows 23 to 35 that exist (the lesson's end); the
// current window is forgotten when it was one of them.
void destroy_author_windows();

}  // namespace tarvo::player
