#pragma once
// What `player --help` and `rplayer --help` say.

#include "common/machine/program_start.h"
#include "player/base/edition.h"

namespace tarvo::player {

machine::ProgramDescription player_description(Edition edition);

}  // namespace tarvo::player
