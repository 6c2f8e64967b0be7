#pragma once
// The task run loop: one task from its first display to its outcome.

#include <cstdint>
#include <string_view>

#include "lesson/key_answer.h"
#include "lesson/task_record.h"
#include "player/base/session.h"

namespace tarvo::player {

// How a task ended.
enum class TaskEnd {
    answered,  // at the attempt the outcome carries
    quit,
    pass_on,
    pass_back,
    gave_up,
    task_list_changed,
    no_answers,
    time_expired,
    limit_reached,
    key_back,
    key_on,
};

struct TaskOutcome {
    TaskEnd end = TaskEnd::quit;
    int attempt = 0;  // 1 or more when answered, else 0

    static constexpr TaskOutcome answered_at(int attempt) { return {TaskEnd::answered, attempt}; }
    constexpr TaskOutcome(TaskEnd how = TaskEnd::quit, int at = 0) : end(how), attempt(at) {}
    friend constexpr bool operator==(const TaskOutcome&, const TaskOutcome&) = default;
};

// The session tells whether answers are captured and where a kept
// recording goes; the T window is titled with its lesson.
TaskOutcome run_task(const Session& session, TaskRecord& task);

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
