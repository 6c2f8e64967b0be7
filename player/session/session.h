#pragma once
// The session and the lesson loop: the screen's start, one lesson opened,
// run task by task, summed up and tidied away.

#include <string_view>

#include "lesson/lesson.h"
#include "player/base/session.h"

namespace tarvo::player {

// The session initialisation; the first pass starts the screen, the panic
// window and the exit question box and, unless in single-lesson mode, signs
// the student in, opens the session record and moves into the lesson
// database; every pass then shows the menu windows. False when the session
// ends here: the ID was left empty or the lesson database is missing.
bool start_session(Session& session);

// The signed-in session: start_session, then the lesson menu and the
// lessons chosen in it, until the student leaves the menu with Esc (or the
// session cannot start). The screen stays open for leave_player.
void run_signed_in_session(Session& session);
// Closes the window system and restores the screen, then writes the logout
// line when the session is being recorded. The caller ends the program.
void leave_player(Session& session);

// Loads the script and prepares the lesson's windows; `ready` is false on
// failure. The tasks read live as long as the lesson, failure or not, so the
// lesson's tidy-up releases them as it always does.
struct OpenedLesson {
    Lesson lesson;
    bool ready = false;
};
[[nodiscard]] OpenedLesson open_lesson(Session& session, std::string_view name);
// Runs the lesson: whether it was completed successfully.
bool run_lesson(Session& session, std::string_view name);

// Single-lesson mode: the lesson at `script_path` once, without sign-in or
// records; then the window system is closed. The screen must be available.
void run_single_lesson(Session& session, std::string_view script_path);

}  // namespace tarvo::player
