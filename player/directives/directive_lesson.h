#pragma once
// The directive module's part in the life of a lesson, of a task and of the
// player.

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

// When a task starts: no cursor placed by CUR yet.
void start_task_directives();
// Whether CUR placed the cursor since the task started: the answer editor
// then anchors a right-to-left answer at the cursor.
bool cursor_placed_by_cur();

}  // namespace tarvo::player
