/*
 * Converts a pause to a 64-bit tick count and waits it out in pieces that fit the 32-bit clock.
 */
#include "player/directives/pause.h"

#include <algorithm>

#include "common/machine/clock.h"

namespace tarvo::player {

std::uint64_t pause_ticks_for(int seconds, int hundredths) {
    // Widened before multiplying: an hour at 1,193,180 ticks a second is 4,295,448,000, just
    // beyond 32 bits.
    return std::uint64_t(std::max(0, seconds)) * machine::ticks_per_second +
           std::uint64_t(std::max(0, hundredths)) * ticks_per_hundredth;
}

void pause_for(int seconds, int hundredths) {
    // Half the clock's range: a difference of two readings is still unambiguous.
    constexpr std::uint64_t longest_piece = 0x7FFF'FFFF;
    std::uint64_t remaining = pause_ticks_for(seconds, hundredths);
    while (remaining > 0) {
        std::uint64_t piece = std::min(remaining, longest_piece);
        machine::pause_ticks(static_cast<std::uint32_t>(piece));
        remaining -= piece;
    }
}

}  // namespace tarvo::player
