#include "player/recorder/record_files.h"

#include "common/records/log_file.h"
#include "common/records/record_paths.h"
#include "player/recorder/recorder_state.h"

namespace tarvo::player {

std::string transaction_file_path() {
    return records::path_in(records::transaction_directory, recorder_state().transaction_file);
}

std::string capture_file_path() {
    return records::path_in(records::transaction_directory, recorder_state().capture_file);
}

std::optional<std::string> student_log_path(std::string_view student_id) {
    std::string name = std::string(student_id) + "." + std::string(records::log_extension);
    if (!records::is_single_file_name(name)) return std::nullopt;
    return records::log_file_path(std::string(student_id));
}

}  // namespace tarvo::player
