/*
 * Builds a student's log path and filters out log lines too short to hold a lesson path.
 */
#include "common/records/log_file.h"

#include "common/records/record_paths.h"

namespace tarvo::records {

std::string log_file_path(std::string_view student_id) {
    std::string name(student_id);
    name += '.';
    name += log_extension;
    return path_in(log_directory, name);
}

std::optional<std::string_view> read_log_line(std::string_view line, bool line_ended) {
    // The removed line end counts as one: `A` passes if it had one, otherwise not.
    if (line.size() + (line_ended ? 1 : 0) < 2) return std::nullopt;
    return line;
}

}  // namespace tarvo::records
