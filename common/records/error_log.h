#pragma once
// The error log `\tarvo\records\errors\error.log`, appended to by every run of
// recupdate and read by people: a banner, the time of the run, and for each
// transaction file with problems its name, the id read from it and one line
// per problem.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::records {

inline constexpr std::string_view error_log_banner = "\n\n\t\t\t***  TARVO ERROR LOG ***\n\n";

// "Generated on:  <24-character local time>\n".
std::string format_generated_on(std::int64_t time);
// "\nFile: <file name> - Student: <id>\n".
std::string format_error_file_heading(std::string_view file_name, std::string_view student_id);

}  // namespace tarvo::records
