#pragma once
// Numbers in record files, read the way the C library's atol and sscanf("%d")
// read them: leading blanks, an optional sign, then digits; reading stops at
// the first other character and a field without digits reads as 0.

#include <cstdint>
#include <string_view>

namespace tarvo::records {

// A time in seconds since 1970; saturates instead of overflowing.
std::int64_t read_time(std::string_view text);
// A score or task count: 16-bit signed, saturating at its limits.
int read_count(std::string_view text);

// Score and tasks of a `<score>/<tasks>` text; a part that is missing or has
// no digits reads as 0.
struct ScoreAndTasks {
    int score = 0;
    int tasks = 0;
};
ScoreAndTasks read_score_and_tasks(std::string_view text);

}  // namespace tarvo::records
