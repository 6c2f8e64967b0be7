#pragma once
// The session: who is signed in, where the menu stands, the lesson being run
// and the recording switches. One value, made when the player starts and
// filled in by the sign-in, handed by reference to the menu, the lesson run
// and the recorder. The edition is not in it: it belongs to the program (the
// binary), and the lesson loader reads it as current_edition().

#include <string>

#include "player/base/lesson_path.h"
#include "player/base/roll_book_entry.h"

namespace tarvo::player {

struct Session {
    bool single_lesson_mode = false;  // started with a lesson argument; never cleared
    bool first_pass = true;           // cleared at the end of the first start_session
    std::string student_id{};         // at most 50 characters
    // The student's roll book line: name, lesson database (at most 9
    // characters) and answer logging. In single-lesson mode only the name
    // is set, to the edition's default.
    RollBookEntry entry{};
    std::string start_drive{};    // "X:"
    std::string current_drive{};  // "X:", the drive the menu shows
    // "" at a root, otherwise "\" and the path, without a trailing backslash.
    std::string current_directory{};
    // The lesson being run (the script path in single-lesson mode): the
    // question window's title and the name the recorder is given.
    std::string current_lesson{};
    // The script path of single-lesson mode, as the argument gave it.
    std::string script_path{};
    // The lesson the menu chose (empty in single-lesson mode): the key of
    // its records, never the current directory at the time of writing.
    LessonPath selected_lesson{};
    // The transaction file was created: the session's lessons are recorded.
    bool recording_on = false;
    // Responses are captured: the roll book's LOG, or a lesson's own switch
    // for the length of that lesson.
    bool log_answers = false;
};

}  // namespace tarvo::player
