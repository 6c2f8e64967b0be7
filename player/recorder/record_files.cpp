/*
 * Builds the paths and opening lines of the session's files from the one recorder state. Nothing
 * is cached: a change of drive, student id or login time shows in the next call, so these must be
 * set before a file is made.
 */
#include "player/recorder/record_files.h"

#include "common/records/log_file.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "player/recorder/recorder_state.h"

namespace tarvo::player {

std::string on_server(std::string_view dos_path) {
    return recorder_state().server_drive + std::string(dos_path);
}

std::string transaction_head() {
    return recorder_state().student_id + "\n" +
           records::format_time_line(recorder_state().login_time) + "\n";
}

std::string capture_head() {
    return recorder_state().student_id + "\n";
}

std::string transaction_file_path() {
    return on_server(
        records::path_in(records::transaction_directory, recorder_state().transaction_file));
}

std::string capture_file_path() {
    return on_server(
        records::path_in(records::transaction_directory, recorder_state().capture_file));
}

// The id is checked together with its extension, before any path is built from it, so an id that
// cannot form a single file name yields none.
std::optional<std::string> student_log_path(std::string_view student_id) {
    std::string name = std::string(student_id) + "." + std::string(records::log_extension);
    if (!records::is_single_file_name(name)) return std::nullopt;
    return on_server(records::log_file_path(std::string(student_id)));
}

}  // namespace tarvo::player
