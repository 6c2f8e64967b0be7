#pragma once
// The one session record of the player: the student, the lesson database,
// what the lesson menu shows, the lesson being run and the recording
// switches.

#include <string>

#include "player/base/lesson_path.h"

namespace tarvo::player {

struct SessionState {
    bool single_lesson_mode = false;  // started with a lesson argument; never cleared
    bool first_pass = true;           // cleared at the end of the first start_session
    std::string student_id;           // at most 50 characters
    std::string student_name;
    std::string lesson_database;  // at most 9 characters
    std::string start_drive;      // "X:"
    std::string current_drive;    // "X:", the drive the menu shows
    // "" at a root, otherwise "\" and the path, without a trailing backslash.
    std::string current_directory;
    // The lesson being run (the script path in single-lesson mode): the
    // question window's title and the name the recorder is given.
    std::string current_lesson;
    // The script path of single-lesson mode, as the argument gave it.
    std::string script_path;
    // The lesson the menu chose (empty in single-lesson mode): the key of
    // its records, never the current directory at the time of writing.
    LessonPath selected_lesson;
    bool recording_on = false;
    bool log_answers = false;
};

// What the menu and the screens show of the session. The student's ID is
// also handed from sign-in to the recorder as a parameter; the recorder keeps
// it with the session's files.
SessionState& session_state();
// Back to the state of program start (tests).
void reset_session_state();

}  // namespace tarvo::player
