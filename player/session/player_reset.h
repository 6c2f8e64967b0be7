#pragma once
// One reset of the player's state. Every module that keeps state has a row
// in the one list of player_reset.cpp; the session resets a lesson's state
// between its passes, and tests put the whole player back to program start.

namespace tarvo::player {

enum class ResetScope {
    lesson,   // what a lesson leaves behind: its tasks, task lists and directives
    program,  // everything: the player as at program start (the lesson's state too)
};

void reset_player_state(ResetScope scope);

}  // namespace tarvo::player
