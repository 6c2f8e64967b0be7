#pragma once
// The lesson script loader: reads a whole `.LSN` script into task records
// (pool 4) in file order, with the judging options of each task.

#include <cstdint>
#include <string_view>

#include "lesson/task_chain.h"
#include "lesson/task_record.h"

namespace tarvo::player {

// Loads the script at `dos_path`: true when it was read to its end, false on
// failure (reported on the panic screen; the lesson is not run). Fills the
// task chain, the end task and the header's capture request.
bool load_script(std::string_view dos_path);

// The same over the script's bytes (the loader proper).
bool load_script_bytes(std::string_view bytes);

// Whether the header of the last loaded script had a line beginning with
// `LOG`: the lesson then sets `LogAnswers`. Absent, `LogAnswers` is left as
// the roll book set it.
bool script_log_answers();

// Releases pools 4 and 51 (the tasks of the script and of every taskbase)
// and forgets the task chain, the end task and the attached taskbase index.
void release_tasks();

// Counts the loads and releases of the task chain: a Lesson holds the chain
// while the count is the one its load left.
std::uint64_t task_chain_generation();

}  // namespace tarvo::player
