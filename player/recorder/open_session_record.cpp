// open_session_record: the session's transaction file, the completed-lessons
// list from the log file, and the capture file while answer capture is on.
#include <string>

#include "common/machine/clock.h"
#include "common/machine/dos_files.h"
#include "common/machine/services.h"
#include "common/records/record_append.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "player/base/panic.h"
#include "player/base/session_state.h"
#include "player/base/ui_text.h"
#include "player/recorder/record_files.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/session_record.h"
#include "player/recorder/unique_record_name.h"

namespace tarvo::player {

namespace {

// The id and login lines. A file that could not get them is removed: a
// transaction file without its first lines cannot be merged.
bool start_transaction_file() {
    auto created =
        unique_record_name(records::transaction_directory, records::transaction_extension);
    if (!created) return false;
    std::string lines = session_state().student_id + "\n" +
                        records::format_time_line(machine::calendar_time()) + "\n";
    std::string path = records::path_in(records::transaction_directory, created->name);
    if (!records::write_record_text(created->file, lines)) {
        machine::remove_file(path);
        return false;
    }
    recorder_state().transaction_file = created->name;
    return true;
}

}  // namespace

bool open_session_record() {
    if (!machine::server_check(std::string(records::transaction_directory))) {
        panic(ui_text(UiText::rc1_records_not_found));
        return false;
    }
    if (!start_transaction_file()) {
        panic(ui_text(UiText::rc3_record_file));
        return false;
    }
    if (!read_completed_log()) panic(ui_text(UiText::rc14_log_file));
    if (session_state().log_answers && !start_capture_file()) {
        panic(ui_text(UiText::rc4_answers_at_start));
    }
    return true;
}

}  // namespace tarvo::player
