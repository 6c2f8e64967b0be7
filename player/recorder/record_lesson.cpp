// record_lesson: the lesson line, the log line of a completed lesson and the
// responses captured in it.
#include <string>

#include "common/machine/clock.h"
#include "common/machine/dos_files.h"
#include "common/machine/services.h"
#include "common/records/capture_file.h"
#include "common/records/record_append.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "lesson/panic.h"
#include "player/base/ui_text.h"
#include "player/recorder/capture_list.h"
#include "player/recorder/record_files.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/session_record.h"

namespace tarvo::player {

namespace {

// The lesson header and every captured response, appended in one write.
std::string captured_block(std::int64_t time, const std::string& lesson_path) {
    std::string text = records::format_capture_lesson_header(time, lesson_path) + "\n";
    for (const CapturedAnswer* answer = first_captured_answer(); answer; answer = answer->next) {
        text += records::format_captured_response(answer->task_name, answer->correct != 0,
                                                  answer->text);
        text += '\n';
    }
    return text;
}

bool write_captured_answers(std::int64_t time, const std::string& lesson_path) {
    std::string block = captured_block(time, lesson_path);
    // A capture file taken by capupdate since it was begun, or a namesake of
    // another session under its name, is begun again under a new name.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!start_capture_file()) return false;
        switch (records::append_to_record(capture_file_path(), block, capture_head())) {
            case records::AppendResult::written: return true;
            case records::AppendResult::failed: return false;
            case records::AppendResult::missing: break;
        }
        recorder_state().capture_file.clear();
    }
    return false;
}

bool append_log_line(const std::string& lesson_path) {
    auto log = student_log_path(recorder_state().student_id);
    if (!log) return false;
    // The log is created when missing, as at the session start.
    if (!machine::file_exists(*log)) {
        machine::DosFile created = machine::DosFile::open(*log, machine::OpenMode::append);
        if (!created) return false;
    }
    return records::append_record_text(*log, lesson_path + "\n");
}

// The steps of a lesson end; a failure of the transaction file reports its
// message and leaves the rest of the lesson unrecorded. A log file that
// cannot grow loses only the completion: the responses are still written.
void record_steps(const std::string& lesson_path, int score, int tasks, bool completed,
                  bool log_answers) {
    if (!machine::server_check(on_server(records::transaction_directory))) {
        panic(ui_text(UiText::rc7_records_at_lesson_end));
        return;
    }
    std::int64_t now = machine::calendar_time();
    if (!records::is_recordable_lesson_path(lesson_path) ||
        !append_to_transaction_file(records::format_lesson_line(now, lesson_path, score, tasks) +
                                    "\n")) {
        panic(ui_text(UiText::rc8_session_at_lesson_end));
        return;
    }
    if (completed && !append_log_line(lesson_path)) panic(ui_text(UiText::rc9_completed_lesson));
    if (!log_answers) return;
    if (!write_captured_answers(now, lesson_path))
        panic(ui_text(UiText::rc10_answers_at_lesson_end));
}

}  // namespace

void record_lesson(const Session& session, const LessonPath& lesson, int score, int tasks,
                   bool completed) {
    recorder_state().lesson_in_progress.reset();
    if (session.recording_on && !lesson.empty()) {
        record_steps(lesson.text(), score, tasks, completed, session.log_answers);
    }
    // Responses of a lesson whose end was not recorded are dropped here:
    // they must never appear under a later lesson's header.
    clear_capture_list();
}

void note_lesson_in_progress(const LessonPath& lesson, int score, int tasks, bool completed) {
    recorder_state().lesson_in_progress = LessonInProgress{lesson, score, tasks, completed};
}

void forget_lesson_in_progress() {
    recorder_state().lesson_in_progress.reset();
}

void record_lesson_in_progress(const Session& session) {
    std::optional<LessonInProgress> lesson = recorder_state().lesson_in_progress;
    if (lesson)
        record_lesson(session, lesson->lesson, lesson->score, lesson->tasks, lesson->completed);
}

}  // namespace tarvo::player
