#pragma once
// The session and the lesson loop: the screen's start, one lesson opened,
// run task by task, summed up and tidied away.

#include <string_view>

namespace tarvo::player {

// The session initialisation; the first pass starts the screen, the panic
// window and the exit question box. (Sign-in and the lesson menu belong to
// the signed-in session, which this does not start.)
void start_session();

// Loads the script and prepares the lesson's windows; false on failure.
bool open_lesson(std::string_view name);
// Runs the lesson: whether it was completed successfully.
bool run_lesson(std::string_view name);

// Single-lesson mode: the lesson at `script_path` once, without sign-in or
// records; then the window system is closed. The screen must be available.
void run_single_lesson(std::string_view script_path);

}  // namespace tarvo::player
