#pragma once
// A speaking task's last take, kept in the laboratory tree under a name no
// other player can have (the exclusive create of the transaction files),
// tagged with the student, the lesson and the task.

#include <optional>
#include <string>
#include <string_view>

#include "common/machine/sound.h"

namespace tarvo::player {

// The file's name in \tarvo\spoken, or none when it could not be written
// whole (a part that was written is removed).
std::optional<std::string> keep_recording(const machine::SoundClip& take,
                                          std::string_view student_id, std::string_view lesson,
                                          std::string_view task_name);

}  // namespace tarvo::player
