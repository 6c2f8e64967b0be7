#pragma once
// The player's module state around one fuzz input, reset the way the lesson
// and directive test fixtures reset it, so nothing of one input reaches the
// next: pools, session, directive and screen state, task chain and lists.

namespace tarvo::fuzz {

// Before an input (after FuzzLab::fresh()): a fresh session in the general
// edition, panics counted instead of shown (a panic screen would wait for
// Esc).
void begin_player_input();
// After it: everything the input may have built is released.
void end_player_input();

// Builds the task list of the loaded tasks and takes every task through it
// as the run loop would, reading each of its lines.
void walk_lesson();

}  // namespace tarvo::fuzz
