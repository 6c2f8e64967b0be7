#pragma once
// The window text writer: a small terminal that puts characters into a
// window's line store at its text cursor and paints every stored line of a
// shown window at once.

#include <cstddef>
#include <functional>
#include <string_view>

#include "player/screen/window_record.h"

namespace tarvo::player {

// Writes `text` (up to a NUL, if it holds one) at the window's cursor:
// backspace, tab, line feed and carriage return move the write position, an
// escape starts a sequence for apply_escape, a backslash just before an
// escape makes the escape an ordinary character, and every other byte is a
// cell in the window's attribute. True on success; false for no window, and after a
// panic screen (WN4, WN7B, WN7C) when the text cannot be stored.
bool write_text(WindowRecord* window, std::string_view text);

// After a line at the cursor row was stored: paints it when it is shown, or
// scrolls a follow-cursor window so that it is.
void show_line_at_cursor(WindowRecord* window);

// Interprets the escape sequence at `position` (which holds the escape) and
// moves `position` past it, or past the part a rejected sequence drops.
// True when the sequence was accepted, false when it was rejected.
bool apply_escape(WindowRecord* window, std::string_view text, std::size_t& position);

// Writes a fixed text that carries the emphasis mark (a pair of character 2
// around a word): each character 2 toggles bold, the rest is written with
// write_text. The screen's own way with such a text, for a caller that has
// no lesson markup to give it.
bool write_marked_text(WindowRecord* window, std::string_view text);
// A writer of such texts, given by the caller that has a better one.
using MarkedTextWriter = std::function<bool(WindowRecord* window, std::string_view text)>;

}  // namespace tarvo::player
