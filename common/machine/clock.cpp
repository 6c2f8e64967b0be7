/*
 * Derives the tick count, the calendar time and the pauses from the installed machine's clock,
 * with pauses timed in nanoseconds so that the wrap of the 32-bit tick count cannot disturb them.
 */
#include "common/machine/clock.h"

#include "common/machine/machine.h"

namespace tarvo::machine {

namespace {

// Even the largest 32-bit tick count times 1,000,000,000 is about 4.3e18, which fits in 64 bits.
std::uint64_t ticks_to_nanoseconds(std::uint64_t ticks) {
    return ticks * 1'000'000'000ULL / ticks_per_second;
}

}  // namespace

std::uint32_t tick_count() {
    std::uint64_t nanoseconds = the_machine().clock->monotonic_nanoseconds();
    // 128-bit product: nanoseconds * 1193180 overflows 64 bits after ~4 hours.
    auto ticks = static_cast<unsigned __int128>(nanoseconds) * ticks_per_second / 1'000'000'000ULL;
    return static_cast<std::uint32_t>(ticks);
}

void pause_ticks(std::uint32_t ticks) {
    Machine& machine = the_machine();
    present_screen();
    std::uint64_t start = machine.clock->monotonic_nanoseconds();
    std::uint64_t total = ticks_to_nanoseconds(ticks);
    for (;;) {
        // Elapsed time is measured afresh on each pass, so a wait that returns early is followed
        // by one for the remainder.
        std::uint64_t elapsed = machine.clock->monotonic_nanoseconds() - start;
        if (elapsed >= total) return;
        machine.clock->wait(total - elapsed, *machine.keyboard, machine.keys);
    }
}

void pause_milliseconds(std::uint32_t milliseconds) {
    pause_ticks(static_cast<std::uint32_t>(std::uint64_t{milliseconds} * ticks_per_second / 1000));
}

std::int64_t calendar_time() {
    return the_machine().clock->calendar_seconds();
}

}  // namespace tarvo::machine
