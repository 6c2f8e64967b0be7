#pragma once

#include "lesson/edition.h"

namespace tarvo::player {

// The player's entry point for either edition; returns the exit status.
int player_main(Edition edition, int argc, char** argv);

}  // namespace tarvo::player
