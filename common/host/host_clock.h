#pragma once
// The host's clocks: the monotonic clock behind the tick count, the calendar,
// and pauses that sleep in the keyboard's wait so keys typed meanwhile are queued.

#include "common/machine/machine.h"

namespace tarvo::machine {

class HostClock final : public ClockSource {
public:
    std::uint64_t monotonic_nanoseconds() override;
    std::int64_t calendar_seconds() override;
    // Sleeps in `keys` until `nanoseconds` have passed (never spinning); a key
    // source that can deliver nothing more leaves a plain sleep.
    void wait(std::uint64_t nanoseconds, KeySource& keys, KeyQueue& queue) override;
};

// CLOCK_MONOTONIC in nanoseconds.
std::uint64_t host_monotonic_nanoseconds();

}  // namespace tarvo::machine
