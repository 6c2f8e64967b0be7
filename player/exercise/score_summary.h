#pragma once
// The score summary at the end of a lesson: the box with the counters and
// their bars, and the decision whether the lesson was completed successfully.

#include <string>
#include <string_view>

#include "player/base/session.h"
#include "player/exercise/score_counters.h"

namespace tarvo::player {

// A bar is at most this many blocks.
inline constexpr int bar_blocks = 20;

// first + second / 2 + third / 3.
double weighted_score(const ScoreCounters& counters);
// Blocks for a count of `value` out of `items`: none for 0, else value x 20
// / items (truncated), at least 1 and at most 20.
int bar_length(double value, int items);
// The general edition's decision: S x 100 >= items x pass mark. The Russian
// edition judges right-in-all alone.
bool lesson_passed(const ScoreCounters& counters, int items, int pass_mark);
bool lesson_passed_by_count(const ScoreCounters& counters, int items, int pass_mark);

// What the summary records of a lesson of `items` scored items: the whole
// part of the weighted score (the Russian edition's right-in-all count) and
// its pass decision.
struct SummaryResult {
    int score = 0;
    bool passed = false;
};
SummaryResult summary_result(const ScoreCounters& counters, int items, int pass_mark);

// The lesson name the box shows: the script's name without its directory
// and extension, at most 8 characters, so the box keeps its frame.
std::string summary_lesson_name(std::string_view current_lesson);

// Draws the box for `items` scored items of the session's current lesson,
// records the lesson when the session is recorded, waits for Esc and returns
// whether the lesson counts as completed successfully. With no items nothing
// is shown and the lesson counts as completed. `pass_mark` is the PASS
// setting.
bool show_summary(const Session& session, int items, int pass_mark);

}  // namespace tarvo::player
