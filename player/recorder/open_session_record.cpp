// open_session_record: the session's transaction file, the completed-lessons
// list from the log file, and the capture file while answer capture is on.
#include <string>

#include "common/machine/clock.h"
#include "common/machine/services.h"
#include "common/records/record_append.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "lesson/panic.h"
#include "player/base/ui_text.h"
#include "player/recorder/record_files.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/session_record.h"
#include "player/recorder/unique_record_name.h"

namespace tarvo::player {

// The id and login lines, then `more_lines`, published whole under a new
// unique name.
bool begin_transaction_file(std::string_view student_id, const std::string& more_lines) {
    auto created = unique_record_name(on_server(records::transaction_directory),
                                      records::transaction_extension, student_id,
                                      transaction_head() + more_lines);
    if (!created) return false;
    RecorderState& state = recorder_state();
    state.transaction_file = created->name;
    // A file that holds the first lines alone is closed at the logout; one
    // that holds later lines as well is not: they went into the new file.
    if (more_lines.empty()) {
        state.unsure_transaction_files.insert(state.unsure_transaction_files.end(),
                                              created->unsure.begin(), created->unsure.end());
    }
    return true;
}

bool append_to_transaction_file(const std::string& lines) {
    RecorderState& state = recorder_state();
    if (state.transaction_file.empty()) return false;
    switch (records::append_to_record(transaction_file_path(), lines, transaction_head())) {
        case records::AppendResult::written: return true;
        case records::AppendResult::failed: return false;
        case records::AppendResult::missing: break;
    }
    // Taken by recupdate, or a namesake of another session holds the name:
    // the session goes on in a new file of its own.
    return begin_transaction_file(state.student_id, lines);
}

bool open_session_record(const Session& session) {
    const std::string& student_id = session.student_id;
    RecorderState& state = recorder_state();
    // The drive the session starts on is the server drive for all of it.
    machine::current_drive(state.server_drive);
    if (!machine::server_check(on_server(records::transaction_directory))) {
        panic(ui_text(UiText::rc1_records_not_found));
        return false;
    }
    state.student_id = student_id;
    state.login_time = machine::calendar_time();
    if (!begin_transaction_file(student_id, "")) {
        panic(ui_text(UiText::rc3_record_file));
        return false;
    }
    if (!read_completed_log()) panic(ui_text(UiText::rc14_log_file));
    if (session.log_answers && !start_capture_file()) {
        panic(ui_text(UiText::rc4_answers_at_start));
    }
    return true;
}

}  // namespace tarvo::player
