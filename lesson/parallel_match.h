#pragma once
// Answer judging over every answer position at once: each place of the
// pattern keeps the answer positions the match can stand on there as one
// 128-bit set, and the places are visited once each, from the start of the
// pattern towards its end.

#include <optional>
#include <string_view>

#include "lesson/judging_options.h"

namespace tarvo::player {

// Whether `answer` (at most 127 characters, no NUL) fits `pattern` (at most
// 255, no NUL). The list of the pattern's own alternatives is taken from pool
// 9 and left there for the caller to release; without it nothing fits. None
// when the copies of the pattern's groups outgrow the positions of its text:
// which groups the stepwise walk then still gets depends on the order it
// tries them in, so that walk decides.
std::optional<bool> match_in_parallel(std::string_view pattern, std::string_view answer,
                                      const JudgingOptions& options);

}  // namespace tarvo::player
