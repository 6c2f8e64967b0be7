#pragma once
// Pauses on the tick clock: DELAY and the typewriter output.

#include <cstdint>

namespace tarvo::player {

// Ticks of the 1,193,180 Hz clock in one hundredth of a second, as the
// pauses have always counted them.
inline constexpr std::uint32_t ticks_per_hundredth = 11'932;

// Waits `seconds` and `hundredths` (negative amounts count 0). Long pauses
// are waited in pieces, so no count overflows the 32-bit clock.
void pause_for(int seconds, int hundredths);

// The ticks such a pause lasts.
std::uint64_t pause_ticks_for(int seconds, int hundredths);

}  // namespace tarvo::player
