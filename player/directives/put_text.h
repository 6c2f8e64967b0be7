#pragma once
// The directive writer: the one way text with directives reaches a window.

#include <string_view>

namespace tarvo::player {

struct WindowRecord;

// Writes `text` (up to its first NUL, if any) into `window`, which becomes
// the current window, or with none into the current window left by earlier
// calls. Plain characters are written, directives dispatched through the
// directive table, attribute codes toggle, `\` takes the next character
// literally. Text for a hidden author window with typewriter output or
// deferred directives is stored and replayed when the window is shown.
// 1, or 0 when a write or the storing of deferred text failed.
//
// A text that ends inside a directive stops there: a directive that was
// handled has acted, one that was not is shown as far as it goes. A lone `\`
// at the end shows nothing.
bool put_text(WindowRecord* window, std::string_view text);

// Writes a finished string (no directives) into the window: one character at
// a time with the typewriter pause when the window has typewriter output and
// is shown, else in one write. False when a write failed.
bool put_plain(WindowRecord* window, std::string_view text);

// Writes a fixed text of the player (one with emphasis marks, say) with the
// whole lesson markup, as put_text does. A fixed text is no lesson text: the
// current window the lesson's output left stays current.
bool put_fixed_text(WindowRecord* window, std::string_view text);

// The window that receives output, or none.
WindowRecord* current_window();
void set_current_window(WindowRecord* window);

}  // namespace tarvo::player
