#pragma once
// The directive table: keywords of the lesson markup and their handlers. A
// keyword is found by the first slot whose keyword is a prefix of the text
// after `<`, so the order of the slots is part of the language (DELAY before
// DEL and D, NAME before N, EXEC before E), and slots 23 to 36 are the window
// switches: slot n switches output to the author window of kind n. The sound
// directives came last, with keywords no earlier keyword is a prefix of, so
// every older directive is found where it always was.

#include <array>
#include <string_view>

namespace tarvo::player {

struct WindowRecord;

enum class DirectiveResult {
    not_handled = 0,  // shown literally, from its `<`
    handled = 1,      // scanning resumes after the directive's `>`
    defer = 2,        // the window is hidden: the rest, this directive included, is stored
    switched = 3,     // as handled, and the current window is now another one
};

// A handler receives the current window (which it may replace) and the text
// from the directive's keyword to the end of the text being written; it reads
// its arguments with next_arg starting there.
using DirectiveHandler = DirectiveResult (*)(WindowRecord*& current, std::string_view keyword);

struct DirectiveSlot {
    std::string_view keyword;  // empty: the slot is free and ends every search
    DirectiveHandler handler = nullptr;
};

inline constexpr int directive_slot_count = 56;
inline constexpr int filled_directive_slots = 49;

using DirectiveTable = std::array<DirectiveSlot, directive_slot_count>;

// The one table of the player.
const DirectiveTable& directive_table();

// Slot numbers the scanner and the handlers refer to.
namespace slot {
inline constexpr int ung = 0;
inline constexpr int bold = 1;
inline constexpr int beep = 8;  // slots 1 to 8 are allowed in every window
inline constexpr int first_window_switch = 23;
inline constexpr int directions = 23;
inline constexpr int d_window = 34;
inline constexpr int t_window = 35;
inline constexpr int question = 36;
inline constexpr int last_window_switch = 36;
inline constexpr int bla = 11;
inline constexpr int name = 7;
inline constexpr int n = 9;
inline constexpr int fill = 41;
inline constexpr int last = 42;
inline constexpr int cor = 43;
inline constexpr int ce = 39;
inline constexpr int play = 46;
inline constexpr int say = 47;
inline constexpr int speak = 48;
}  // namespace slot

// The slot whose keyword is a prefix of `text` (case-sensitive), or -1.
int find_directive_slot(std::string_view text);

// Author windows accept every directive; system windows only slots 1 to 8
// (the attribute toggles, NAME and BEEP).
bool directive_allowed(int slot_index, const WindowRecord* window);

}  // namespace tarvo::player
