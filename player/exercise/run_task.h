#pragma once
// The task run loop: one task from its first display to its outcome.

#include <cstdint>
#include <string_view>

#include "player/content/task_record.h"

namespace tarvo::player {

// Outcomes of run_task; n >= 1 means answered at attempt n.
inline constexpr int outcome_quit = -1;
inline constexpr int outcome_pass_on = -2;
inline constexpr int outcome_pass_back = -3;
inline constexpr int outcome_gave_up = -4;
inline constexpr int outcome_task_list_changed = -6;
inline constexpr int outcome_no_answers = -7;
inline constexpr int outcome_time_expired = -9;
inline constexpr int outcome_limit_reached = -11;
inline constexpr int outcome_key_back = -12;
inline constexpr int outcome_key_on = -13;

int run_task(TaskRecord& task);

// The special answers an author writes in place of a pattern.
enum class SpecialAnswer { none, enter, pass, plus_key, pass_back, minus_key, give_up };
// The special answer a pattern is once its blanks are removed (exact case).
SpecialAnswer special_answer(std::string_view pattern);

// The answer field's limit column: with LEN from the longest right answer
// (or the ANS setting), else 77 left to right and -1 right to left.
struct AnswerWidthSetting {
    int value = 0;
    bool relative = false;
};
int answer_field_limit(const TaskRecord& task, int cursor_col, AnswerWidthSetting ans);

// How many right answers complete an ALL task: all of them, or fewer by the
// all-count or by the SOME setting (absolute: that many; relative: the total
// plus the value). At least 1 and at most the total. The lesson loop counts
// the same number of items for the task.
struct SomeSetting {
    int value = 0;
    bool relative = false;
};
int answers_to_complete(const TaskRecord& task, SomeSetting some);

// Whether feedback lines insert tasks: a line with "<INS", or with "<RAND"
// and a later "INS".
bool feedback_changes_task_list(const AnswerEntry& answer);

}  // namespace tarvo::player
