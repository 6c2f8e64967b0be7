/*
 * Keeps the lesson's score in one static record that tally_score() adds to; score_counters() hands
 * out a reference to it, so a caller holding one sees later counts and resets.
 */
#include "player/exercise/score_counters.h"

namespace tarvo::player {

namespace {

ScoreCounters& counters() {
    static ScoreCounters state;
    return state;
}

// The sum is an int and is cast back to 16 bits.
void count(std::int16_t& counter) {
    counter = static_cast<std::int16_t>(counter + 1);
}

}  // namespace

void reset_score_counters() {
    counters() = ScoreCounters{};
}

void tally_score(int attempt) {
    ScoreCounters& score = counters();
    if (attempt == -1) {
        score = ScoreCounters{};
        return;
    }
    if (attempt == 0) return;
    if (attempt == 1) count(score.first);
    if (attempt == 2) count(score.second);
    if (attempt == 3) count(score.third);
    count(score.right_in_all);
}

const ScoreCounters& score_counters() {
    return counters();
}

}  // namespace tarvo::player
