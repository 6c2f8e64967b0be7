#pragma once
// A speaking task: the student records a spoken answer (F8 starts and stops,
// the time limit stops it too), may hear it (F3) and the model (F7) and
// record again; Enter keeps the last take. Where nothing can record, the
// task says so and is passed over without counting against the score.

#include <cstdint>

#include "lesson/task_record.h"
#include "player/exercise/run_task.h"

namespace tarvo::player {

TaskOutcome run_speaking_task(const Session& session, TaskRecord& task, std::uint32_t limit_ms);

}  // namespace tarvo::player
