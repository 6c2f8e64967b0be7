#pragma once
// What `player --help` and `rplayer --help` say.

#include "common/host/program_start.h"
#include "lesson/edition.h"

namespace tarvo::player {

machine::ProgramDescription player_description(Edition edition);

}  // namespace tarvo::player
