#pragma once
// Taskbases: binary files of tasks in the lesson-script line syntax with an
// index in front. Attaching reads only the index (pool 51); a task is loaded
// when the task list asks for it and joins the lesson's task chain.
//
// File layout, little-endian: "TB", the task count N (16-bit unsigned), the
// index offset (32-bit), two bytes not read; at the index offset N entries of
// a name line ended by a line feed, the options word, all-count,
// max-attempts and give-count (16-bit each) and the body offset (32-bit).

#include <cstdint>
#include <string_view>

#include "lesson/task_record.h"

namespace tarvo::player {

struct TaskbaseEntry {
    char* name = nullptr;
    TaskOptions options = 0;
    std::int16_t all_count = -1;
    std::int16_t max_attempts = -1;
    std::int16_t give_count = 1;
    // 0 once the task has been loaded (or dropped): no longer a candidate.
    std::uint32_t body_offset = 0;
    // The taskbase's file name, one copy shared by all entries of the file.
    char* source = nullptr;
    TaskbaseEntry* next = nullptr;
};

inline constexpr std::uint16_t taskbase_magic = 0x4254;  // the bytes 'T' 'B'
inline constexpr std::size_t taskbase_header_size = 10;

// Appends the index of the taskbase at `dos_path` to the joined index of all
// attached taskbases: true, or false after a panic screen. A file that is not a
// taskbase, or whose index ends before its N entries, attaches nothing.
bool attach_taskbase(std::string_view dos_path);

// Loads the task of `entry` from its taskbase and appends it to the lesson's
// task chain: the new task, or nullptr (after a panic screen, except when the
// body offset cannot be reached). Sets the entry's body offset to 0.
TaskRecord* load_task(TaskbaseEntry& entry);

// Releases pool 51 and forgets the joined index; loaded tasks stay.
void detach_taskbases();

// The joined index, in attach order, and the number of its entries not yet
// loaded or dropped.
TaskbaseEntry* taskbase_index();
int unloaded_entry_count();
// Drops an entry without loading it (the task list's DEL).
void drop_taskbase_entry(TaskbaseEntry& entry);

}  // namespace tarvo::player
