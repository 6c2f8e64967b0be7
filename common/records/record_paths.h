#pragma once
// The record directory tree and the paths built in it. All paths are DOS
// paths without a drive letter, resolved on the current (server) drive.

#include <string>
#include <string_view>

namespace tarvo::records {

inline constexpr std::string_view transaction_directory = "\\tarvo\\transact";
inline constexpr std::string_view roll_book_path = "\\tarvo\\transact\\roll";
inline constexpr std::string_view classes_file_path = "\\tarvo\\transact\\classes";
inline constexpr std::string_view log_directory = "\\tarvo\\transact\\logfiles";
inline constexpr std::string_view records_directory = "\\tarvo\\records";
inline constexpr std::string_view errors_directory = "\\tarvo\\records\\errors";
inline constexpr std::string_view error_log_path = "\\tarvo\\records\\errors\\error.log";
inline constexpr std::string_view capture_directory = "\\tarvo\\capture";

// `<directory>\<name>`.
std::string path_in(std::string_view directory, std::string_view name);
// The temporary file a tool writes before it replaces `path`: `<path>.$$$`.
std::string temporary_path(std::string_view path);

// The key of a lesson in every record file: the lesson directory (a
// backslash and the directory, or empty at the root of the lesson drive), a
// backslash and the script name without extension.
std::string make_lesson_path(std::string_view lesson_directory, std::string_view script_name);
// The lesson capture file of a lesson: `\tarvo\capture` and the lesson path
// without its first six characters (`\TARVO`).
std::string lesson_capture_path(std::string_view lesson_path);
// The lesson script of a lesson path: `<lesson path>.LSN`.
std::string lesson_script_path(std::string_view lesson_path);

// Student ids and lesson paths come from files every student can write, so
// they are checked before they become part of a path.

// True when `name` can only name one file of its directory: not empty, not
// `.` or `..`, no separator, drive colon, wildcard or control character, and
// not a tool's temporary name (`*.$$$`), which belongs to another file.
bool is_single_file_name(std::string_view name);
// True for a lesson path whose script and capture file lie under `\TARVO`:
// it starts with `\TARVO\` (any case) and no component is `.` or `..`.
bool is_lesson_path_under_tarvo(std::string_view lesson_path);
// True for a roll book class directory that names a lesson database under
// `\TARVO`: one or more names separated by backslashes (or slashes), none
// empty or made of dots only (`..` in any form), no drive or wildcard, and
// not the record directories `TRANSACT`, `RECORDS` and `CAPTURE`.
bool is_lesson_database_name(std::string_view class_directory);
// True for a lesson path that a record line can carry as one field: not
// empty, no colon and no control character (a line end in a directory name
// would make a line of its own).
bool is_recordable_lesson_path(std::string_view lesson_path);

}  // namespace tarvo::records
