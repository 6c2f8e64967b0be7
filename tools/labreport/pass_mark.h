#pragma once
// The pass mark a lesson's score summary uses, read as the player reads it.

#include "lesson/task_record.h"

namespace tarvo::tools::labreport {

// The PASS setting in force when the score summary is shown, for the loaded
// tasks from `first` on: the lesson's tasks in the order the run takes them
// (from the task named `0`, or the first, up to the end task, then the end
// task), every SET of the texts each run writes (directions, text and
// question lines) read by the lesson library as the player reads them. A SET
// in a comment, in a header line the loader skips, in lower case or in a
// feedback line (shown only for some answers) changes nothing, as in the
// player. The setting's default when no SET PASS is met.
int lesson_pass_mark(const player::TaskRecord* first);

}  // namespace tarvo::tools::labreport
