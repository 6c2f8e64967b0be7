#pragma once
// Capture files `\tarvo\transact\<name>.CAP`, written while answer capture is on:
//   line 1   the student id
//   then, per lesson ended:
//            a lesson header `<time>:<lesson path>`
//            one line per response `<task name>:<sign>:<answer>`
// The sign is `+` for a response judged right, `-` otherwise; the answer is
// the rest of the line and may hold colons. Read by capupdate.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::records {

inline constexpr std::string_view capture_extension = "CAP";

std::string format_capture_lesson_header(std::int64_t time, std::string_view lesson_path);
std::string format_captured_response(std::string_view task_name, bool correct,
                                     std::string_view answer);

struct CaptureLine {
    enum class Kind { skipped, lesson_header, response };
    Kind kind = Kind::skipped;
    std::string_view lesson_path;  // lesson header; views point into the line read
    std::int64_t time = 0;         // lesson header: when the lesson ended
    std::string_view task_name;    // response
    bool correct = false;
    std::string_view answer;
};

// A lesson header's second field is the lesson path, which begins with a
// backslash; a response's second field is the sign. Lines with fewer fields
// (a response without an answer among them) are skipped.
CaptureLine read_capture_line(std::string_view line);

}  // namespace tarvo::records
