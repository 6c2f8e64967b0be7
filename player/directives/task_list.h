#pragma once
// The task list: which task of the lesson runs next. The run list holds the
// tasks still to run (its first node is the current task), the added list
// the tasks appended to run after everything else, the done list the tasks
// finished, most recent first, and the reserve the tasks that run only when
// scheduled by name or at random. Nodes live in pool 5.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/pools.h"
#include "lesson/task_record.h"

namespace tarvo::player {

inline constexpr Pool task_list_pool = Pool::task_lists;

// Lesson loop.

// Builds the lists from the lesson's first task: the run starts at the task
// named `0` (the tasks before it form the reserve) or at the first task, and
// stops before the first task named `end`, which becomes the end task; the
// tasks after it form the reserve. Numbers the scheduled tasks. True, or
// false after a panic screen.
bool build_task_list(TaskRecord* first);
// The task to run now, or nullptr when the lesson has no more tasks. A task
// finished before runs again only with REP.
TaskRecord* next_task();
// The task was run to an end: its node moves to the front of the done list.
void finish_task(TaskRecord* task);
// The current task goes to the end of the run list.
void pass_task();
// The last task of the run list becomes the current one.
void pass_back();
// Releases pool 5 and empties every list and count.
void clear_task_lists();
// Ends the run list at once (time expired); the added list still follows.
void empty_run_list();

// The operations behind INS, ADD, DEL and RAND. Each finds the task by name
// (the lesson's tasks exactly, then the attached taskbase index), remembers
// the name of its neighbour for walking ranges, and returns the name it
// acted on, or none when nothing was found. With no name, each uses the
// neighbour it remembered.

// Puts the task before the current one (INS); `end` empties the run list.
std::optional<std::string> insert_task(std::optional<std::string_view> name);
// Appends the task to the added list (ADD).
std::optional<std::string> append_task(std::optional<std::string_view> name);
// Drops the task from the run list, the added list or the reserve, or drops
// an index entry (DEL).
std::optional<std::string> delete_task(std::optional<std::string_view> name);

// Ranges from--to. INS walks backwards from `to` to `from`, so the tasks end
// up in the order written; ADD and DEL walk forwards from `from` to `to`. A
// walk that cannot reach its end stops at the end of the chain and never
// acts on a task twice.
void insert_range(std::string_view from, std::string_view to);
void append_range(std::string_view from, std::string_view to);
void delete_range(std::string_view from, std::string_view to);

// The state, for the lesson loop and tests.
std::vector<TaskRecord*> run_list_tasks();
std::vector<TaskRecord*> added_list_tasks();
std::vector<TaskRecord*> done_list_tasks();
std::vector<TaskRecord*> reserve_tasks();
// Reserve tasks not yet used (question number 0).
int reserve_count();

}  // namespace tarvo::player
