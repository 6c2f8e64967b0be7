#pragma once
// The directive table: each keyword of the lesson markup (directive_syntax.h)
// with its handler.

#include <array>
#include <string_view>

#include "lesson/directive_syntax.h"
#include "player/directives/arguments.h"

namespace tarvo::player {
struct WindowRecord;

enum class DirectiveResult {
    not_handled = 0,  // shown literally, from its `<`
    handled = 1,      // scanning resumes after the directive's `>`
    defer = 2,        // the window is hidden: the rest, this directive included, is stored
    switched = 3,     // as handled, and the current window is now another one
};

// A handler receives the current window (which it may replace) and the
// scanner of its arguments, over the text from the directive's keyword to the
// end of the text being written.
using DirectiveHandler = DirectiveResult (*)(WindowRecord*& current, ArgumentScanner& args);

struct DirectiveSlot {
    std::string_view keyword;  // empty: the slot is free and ends every search
    DirectiveHandler handler = nullptr;
};

using DirectiveTable = std::array<DirectiveSlot, directive_slot_count>;

// The one table of the player.
const DirectiveTable& directive_table();

// Author windows accept every directive; system windows only slots 1 to 8
// (the attribute toggles, NAME and BEEP).
bool directive_allowed(int slot_index, const WindowRecord* window);

}  // namespace tarvo::player
