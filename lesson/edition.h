#pragma once
// The two editions of the player share every source; the edition is a value
// each program's main chooses, so one test binary runs both.

namespace tarvo::player {

enum class Edition { general, russian };

// The edition this run of the player is; the general edition until the
// player's main sets it.
Edition current_edition();
void set_current_edition(Edition edition);
inline bool is_russian_edition() {
    return current_edition() == Edition::russian;
}

}  // namespace tarvo::player
