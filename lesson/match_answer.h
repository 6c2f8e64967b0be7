#pragma once
// Answer judging: whether a student's answer fits one answer pattern of a
// `+` or `-` line under the task's judging options.

#include <cstddef>
#include <string_view>

#include "lesson/judging_options.h"

namespace tarvo::player {

// The longest answer the editor gives.
inline constexpr std::size_t max_answer_length = 127;
// Alternatives one level of a pattern may have: the size of the list the
// matcher keeps in pool 9.
inline constexpr std::size_t max_alternatives = 6;

// Whether `answer` fits `pattern`. Both are read up to their first NUL.
// A pattern longer than 255 characters, an answer longer than 127, and a level
// of more than six alternatives are outside the pattern language and fit
// nothing. The list of the pattern's alternatives is built in pool 9, which is
// released before the call returns; without it nothing fits. The groups' lists
// are work storage of the matcher, which it keeps from one call to the next,
// so it must not be entered again while it runs (the player is single-threaded
// and judging calls nothing outside).
bool match_answer(std::string_view pattern, std::string_view answer, const JudgingOptions& options);

// The same answer found by walking the pattern one answer position at a
// time, remembering the states it has decided. match_answer takes it where
// the copies of a pattern's groups outgrow their positions; it is also the
// yardstick the judge is checked against.
bool match_answer_stepwise(std::string_view pattern, std::string_view answer,
                           const JudgingOptions& options);

}  // namespace tarvo::player
