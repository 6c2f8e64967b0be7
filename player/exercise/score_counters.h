#pragma once
// The lesson's score counters: how many scored tasks or answers were right at
// the first, second and third attempt, and in all.

#include <cstdint>

namespace tarvo::player {

struct ScoreCounters {
    std::int16_t first = 0;
    std::int16_t second = 0;
    std::int16_t third = 0;
    std::int16_t right_in_all = 0;
};

// -1 resets the counters; 0 changes nothing; 1, 2 or 3 counts that attempt
// and right-in-all; any other number counts right-in-all only.
void tally_score(int attempt);
// Back to zero, as at the start of a lesson.
void reset_score_counters();
const ScoreCounters& score_counters();

}  // namespace tarvo::player
