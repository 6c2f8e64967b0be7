#pragma once
// One level of a pattern split into alternatives, each already joined to the
// rest after the level. The list of a pattern's own alternatives is taken
// from pool 9 for the length of one judging call.

#include <array>
#include <cstdint>

#include "lesson/match_answer.h"
#include "lesson/pattern_text.h"
#include "lesson/pools.h"

namespace tarvo::player {

inline constexpr Pool alternatives_pool = Pool::alternatives;

struct AlternativeList {
    std::uint8_t count;
    std::array<PatternText::Position, max_alternatives> joined;
};
inline constexpr AlternativeList no_alternatives{};

}  // namespace tarvo::player
