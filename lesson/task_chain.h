#pragma once
// The lesson's task chain: every task of the script in file order, followed
// by the taskbase tasks in the order they were loaded. Held for the loaded
// Lesson (lesson.h); the task list walks it to find tasks by name.

#include "lesson/pools.h"
#include "lesson/task_record.h"

namespace tarvo::player {

// The lesson's tasks, and the attached taskbase indexes.
inline constexpr Pool task_pool = Pool::tasks;
inline constexpr Pool taskbase_pool = Pool::taskbase_indexes;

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
