#pragma once
// The session recorder's own state, one set per run of the player: the names
// of the session's files, the responses captured in the current lesson and
// the lessons this student has completed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lesson/pools.h"
#include "player/base/lesson_path.h"

namespace tarvo::player {

// Captured responses and the completed-lessons list live in these pools.
inline constexpr Pool capture_pool = Pool::captures;
inline constexpr Pool completed_lessons_pool = Pool::completed_lessons;

// The completed-lessons list holds this many lesson paths; further ones are
// not kept (the lesson then simply shows as not completed).
inline constexpr int completed_lessons_limit = 512;

// Every counter value of a prefix: after this many names are found taken,
// the unique name probe gives up.
inline constexpr std::uint32_t record_name_count = 0x10000;

// One captured response, in pool 6 with its two texts.
struct CapturedAnswer {
    const char* task_name = nullptr;
    const char* text = nullptr;
    std::int16_t correct = 0;  // non-zero: judged right
    CapturedAnswer* next = nullptr;
};

// The lesson the session is in, as record_lesson would write it if the
// session ended now.
struct LessonInProgress {
    LessonPath lesson;
    int score = 0;
    int tasks = 0;
    bool completed = false;
};

struct RecorderState {
    // How many names the unique name probe tries: every counter value of a
    // prefix (tests make it smaller to reach the end of the probe quickly).
    std::uint32_t record_name_attempts = record_name_count;
    // The student whose files these are, given when the session record opens.
    std::string student_id;
    // The server drive ("O:") as the session start found it current: every
    // record file is reached there, whatever drive the menu shows later.
    // Empty before the session start (the current drive).
    std::string server_drive;
    // 8.3 names in the transaction directory; empty until created. A name
    // is set once its file is published with its first lines.
    std::string transaction_file;
    std::string capture_file;
    // The session's login time: a transaction file claimed by recupdate
    // while the session goes on is begun again with it.
    std::int64_t login_time = 0;
    // Names passed over at the session start whose files may begin with
    // this session's first lines all the same (CreatedRecordFile::unsure):
    // the logout line closes each that does, so that none waits for a
    // session that has ended.
    std::vector<std::string> unsure_transaction_files;
    // The logout line is written once, however the session ends.
    bool session_closed = false;

    std::optional<LessonInProgress> lesson_in_progress;

    CapturedAnswer* first_capture = nullptr;
    CapturedAnswer* last_capture = nullptr;

    // Own copies in pool 3, oldest first.
    std::array<const char*, completed_lessons_limit> completed{};
    int completed_count = 0;
};

// One per run: the session's files outlive every lesson and are closed by a
// signal handler too, which can reach nothing else.
RecorderState& recorder_state();

// Back to the state of program start: no files, no captures (pool 6
// released), an empty completed-lessons list (pool 3 released).
void reset_recorder();

}  // namespace tarvo::player
