#pragma once
// Transaction files `\tarvo\transact\<name>.REC`, one per signed-in session:
//   line 1   the student id
//   line 2   the login time
//   then     one lesson line per lesson run, `<time>:<lesson path>:<score>/<tasks>`
//   last     the logout time, when the player exited normally
// Written by the player's session recorder, merged by recupdate. The line
// texts here carry no line end: DOS text files get CR LF from the writer.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::records {

inline constexpr std::string_view transaction_extension = "REC";

std::string format_time_line(std::int64_t time);  // login and logout lines: "%ld"
std::string format_lesson_line(std::int64_t time, std::string_view lesson_path, int score,
                               int tasks);

struct TransactionLine {
    enum class Kind { skipped, lesson, logout };
    Kind kind = Kind::skipped;
    std::int64_t time = 0;
    std::string_view lesson_path;  // points into the line read
    int score = 0;
    int tasks = 0;
};

// A line after the login line: a line with a second field is a lesson line
// (its third field, up to the line end, read as `<score>/<tasks>` with
// missing numbers as 0), a line with one field the logout time, a line with
// no field is skipped.
TransactionLine read_transaction_line(std::string_view line);

}  // namespace tarvo::records
