#pragma once
// The directive module's part in the life of a lesson and of the player.

namespace tarvo::player {

// When a lesson opens: typewriter and deferred masks 0, lesson settings,
// function keys and time limit to their defaults, no centred stretch, no
// last answer.
void start_lesson_directives();

// When a lesson ends: position marks released (pool 37), all stored text of
// hidden author windows discarded (pools 38 to 50 and the question window's),
// the T-window placement flag cleared, the current window forgotten when it
// is an author window (they are about to be destroyed).
void end_lesson_directives();

// Gives the window manager what it asks of the directives: the D-window
// fixed-row flag, the help windows' scrolling; and
// takes over the writer of fixed texts with emphasis marks (the panic
// screen's), so they get the whole lesson markup.
void install_directive_screen_services();

}  // namespace tarvo::player
