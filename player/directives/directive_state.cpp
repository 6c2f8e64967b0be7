/*
 * Holds the one state object the directives share, built with default settings on the first call
 * of `directive_state`.
 */
#include "player/directives/directive_state.h"

#include "player/directives/lesson_settings.h"
#include "player/screen/window_record.h"

namespace tarvo::player {

namespace {

DirectiveState initial_state() {
    DirectiveState state;
    reset_settings(state.settings);
    return state;
}

}  // namespace

DirectiveState& directive_state() {
    static DirectiveState state = initial_state();
    return state;
}

// Assigns in place, so references already taken stay valid.
void reset_directive_state() {
    directive_state() = initial_state();
}

std::uint16_t window_bit(const WindowRecord* window) {
    if (!window || !is_author_window(*window)) return 0;
    // In the masks' numbering, window 25 gets bit 2, value 4.
    return static_cast<std::uint16_t>(1u << author_index(window->kind));
}

}  // namespace tarvo::player
