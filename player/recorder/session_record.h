#pragma once
// The session recorder: the roll book lookup at sign-in, the session's
// transaction file, the captured responses of a lesson, the student's log of
// completed lessons. Every operation opens, writes and closes its file, so a
// file stays complete whatever happens between operations. Failures show
// their RC message on the panic screen and the session goes on.

#include <optional>
#include <string>
#include <string_view>

#include "player/base/lesson_path.h"
#include "player/base/roll_book_entry.h"
#include "player/base/session.h"

namespace tarvo::player {

// The first roll book line whose first field equals `id` byte for byte;
// none when no line matches or the roll book cannot be reached or opened
// (RC11, RC12 shown).
std::optional<RollBookEntry> find_in_roll_book(std::string_view id);

// Creates the transaction file for the session's student (whose files the
// recorder then keeps), reads the completed-lessons log and, while the
// session logs answers, creates the capture file. True when the transaction
// file was created (the caller keeps it as recording_on).
bool open_session_record(const Session& session);

// One judged response of the current lesson, kept until record_lesson.
void capture_answer(std::string_view task_name, std::string_view text, bool right);

// The lesson line, the log line when completed, and the captured responses
// (while the session logs answers); nothing unless the session is recorded.
void record_lesson(const Session& session, const LessonPath& lesson, int score, int tasks,
                   bool completed);

// The lesson being run, as record_lesson is to write it if the session ends
// before the lesson does (a signal): noted as the lesson goes on, forgotten
// when record_lesson writes it or the lesson ends unrecorded.
void note_lesson_in_progress(const LessonPath& lesson, int score, int tasks, bool completed);
void forget_lesson_in_progress();
// record_lesson of the noted lesson, when there is one.
void record_lesson_in_progress(const Session& session);

// The logout line.
void close_session_record();

void add_completed_lesson(const LessonPath& lesson);
bool lesson_completed(const LessonPath& lesson);

}  // namespace tarvo::player
