#pragma once
// Log files `\tarvo\transact\logfiles\<id>.LOG`: one lesson path per
// completed lesson. Written and read by the player only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::records {

inline constexpr std::string_view log_extension = "LOG";

// `\tarvo\transact\logfiles\<id>.LOG`.
std::string log_file_path(std::string_view student_id);
// Each log line is read with room for this many characters.
inline constexpr std::size_t log_line_room = 127;

// The lesson path of a log line read (its line end removed); none for a line
// too short to hold one (shorter than 2 characters with its line end, when
// it had one: the last line of a file may end without).
std::optional<std::string_view> read_log_line(std::string_view line, bool line_ended = true);

}  // namespace tarvo::records
