#pragma once
// The two editions of the player share every source; the edition is a value
// each program's main chooses, so one test binary runs both.

namespace tarvo::player {

enum class Edition { general, russian };

}  // namespace tarvo::player
