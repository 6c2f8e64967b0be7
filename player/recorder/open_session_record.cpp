// open_session_record: the session's transaction file, the completed-lessons
// list from the log file, and the capture file while answer capture is on.
#include <string>

#include "common/machine/clock.h"
#include "common/machine/dos_files.h"
#include "common/machine/services.h"
#include "common/records/record_append.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "lesson/panic.h"
#include "player/base/session_state.h"
#include "player/base/ui_text.h"
#include "player/recorder/record_files.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/session_record.h"
#include "player/recorder/unique_record_name.h"

namespace tarvo::player {

namespace {

// A name claimed by a tool in the instant between its creation and its lock
// is given up for the next one; a few in a row mean something else is wrong.
constexpr int begin_attempts = 4;

}  // namespace

// The id and login lines. A file that could not get them is removed: a
// transaction file without its first lines cannot be merged.
bool begin_transaction_file(std::string_view student_id, const std::string& more_lines) {
    RecorderState& state = recorder_state();
    std::string lines = std::string(student_id) + "\n" +
                        records::format_time_line(state.login_time) + "\n" + more_lines;
    for (int attempt = 0; attempt < begin_attempts; ++attempt) {
        auto created = unique_record_name(records::transaction_directory,
                                          records::transaction_extension, student_id);
        if (!created) return false;
        std::string path = records::path_in(records::transaction_directory, created->name);
        switch (records::write_new_record(created->file, path, lines)) {
            case records::AppendResult::written:
                state.transaction_file = created->name;
                return true;
            case records::AppendResult::missing: continue;
            case records::AppendResult::failed: machine::remove_file(path); return false;
        }
    }
    return false;
}

bool append_to_transaction_file(const std::string& lines) {
    RecorderState& state = recorder_state();
    if (state.transaction_file.empty()) return false;
    switch (records::append_to_record(transaction_file_path(), lines)) {
        case records::AppendResult::written: return true;
        case records::AppendResult::failed: return false;
        case records::AppendResult::missing: break;
    }
    return begin_transaction_file(state.student_id, lines);
}

bool open_session_record(std::string_view student_id) {
    if (!machine::server_check(std::string(records::transaction_directory))) {
        panic(ui_text(UiText::rc1_records_not_found));
        return false;
    }
    recorder_state().student_id = std::string(student_id);
    recorder_state().login_time = machine::calendar_time();
    if (!begin_transaction_file(student_id, "")) {
        panic(ui_text(UiText::rc3_record_file));
        return false;
    }
    if (!read_completed_log()) panic(ui_text(UiText::rc14_log_file));
    if (session_state().log_answers && !start_capture_file()) {
        panic(ui_text(UiText::rc4_answers_at_start));
    }
    return true;
}

bool open_session_record() {
    return open_session_record(session_state().student_id);
}

}  // namespace tarvo::player
