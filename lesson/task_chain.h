#pragma once
// The lesson's task chain: every task of the script in file order, followed
// by the taskbase tasks in the order they were loaded. Owned by the content
// module; the task list walks it to find tasks by name.

#include "lesson/task_record.h"

namespace tarvo::player {

// Pool 4 holds the lesson's tasks, pool 51 the attached taskbase indexes.
inline constexpr int task_pool = 4;
inline constexpr int taskbase_pool = 51;

TaskRecord* first_task();
TaskRecord* last_task();
void append_to_task_chain(TaskRecord& task);

// The task the lesson loop runs after the task list is exhausted, or none.
// The loader notes the last task named `end`; building the task list settles
// which one is used.
TaskRecord* end_task();
void set_end_task(TaskRecord* task);

// Forgets the chain and the end task (the memory is the pool's).
void reset_task_chain();

}  // namespace tarvo::player
