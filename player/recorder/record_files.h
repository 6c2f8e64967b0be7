#pragma once
// The session's record files by path, and the start of its capture file,
// which both the session start and a lesson end may have to make.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::player {

// `dos_path` (drive-less) on the session's server drive.
std::string on_server(std::string_view dos_path);
// The session's own first lines of each of its files (with "\n" ends): a
// file under its name that does not begin with them is not its file.
std::string transaction_head();
std::string capture_head();

std::string transaction_file_path();
std::string capture_file_path();
// `\tarvo\transact\logfiles\<id>.LOG`; none when the id cannot name one file.
std::optional<std::string> student_log_path(std::string_view student_id);

// Begins a transaction file of the session of `student_id` under a new
// unique name: the id and login lines, then `more_lines`, in one write.
// False when it cannot.
bool begin_transaction_file(std::string_view student_id, const std::string& more_lines);
// Appends lines to the session's transaction file; when recupdate has
// claimed it (or it is gone), the session goes on in a new file of its own,
// which recupdate merges like any other. False when nothing was written.
bool append_to_transaction_file(const std::string& lines);

// Makes sure the session has a capture file: when it has none yet, one is
// published under a new unique name with the student id as its first line.
// False when that fails (the next lesson end tries again).
bool start_capture_file();

// Reads the student's log file into the completed-lessons list, creating the
// file when it is missing. False when it cannot be opened.
bool read_completed_log();

}  // namespace tarvo::player
