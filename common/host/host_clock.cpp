/*
 * Reads the host's monotonic and calendar clocks and carries out timed pauses. HostClock::wait
 * fixes a deadline on the monotonic clock and sleeps in the key source until it is reached,
 * falling back on sleep_nanoseconds when that source can no longer wait.
 */
#include "common/host/host_clock.h"

#include <time.h>

#include <algorithm>
#include <cerrno>

#include "common/host/signals.h"

namespace tarvo::machine {

namespace {

constexpr std::uint64_t nanoseconds_per_millisecond = 1'000'000;
constexpr std::uint64_t nanoseconds_per_second = 1'000'000'000;

// On a signal, nanosleep writes the unslept time back into `left`, so after the pending signals
// are handled the sleep resumes with the remainder and not from the start.
void sleep_nanoseconds(std::uint64_t nanoseconds) {
    timespec left{static_cast<time_t>(nanoseconds / nanoseconds_per_second),
                  static_cast<long>(nanoseconds % nanoseconds_per_second)};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) act_on_pending_signals();
}

}  // namespace

std::uint64_t host_monotonic_nanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * nanoseconds_per_second +
           static_cast<std::uint64_t>(now.tv_nsec);
}

std::uint64_t HostClock::monotonic_nanoseconds() {
    return host_monotonic_nanoseconds();
}

std::int64_t HostClock::calendar_seconds() {
    return static_cast<std::int64_t>(::time(nullptr));
}

void HostClock::wait(std::uint64_t nanoseconds, KeySource& keys, KeyQueue& queue) {
    const std::uint64_t deadline = host_monotonic_nanoseconds() + nanoseconds;
    for (std::uint64_t now = host_monotonic_nanoseconds(); now < deadline;
         now = host_monotonic_nanoseconds()) {
        // With 1,500,000 ns left the wait is 2 ms. The cap of 1,000,000 ms keeps the value within
        // an int; a longer pause goes round the loop again.
        std::uint64_t left = deadline - now;
        // Rounded up, so the wait never ends early and never turns into a spin.
        int milliseconds = static_cast<int>(std::min<std::uint64_t>(
            (left + nanoseconds_per_millisecond - 1) / nanoseconds_per_millisecond, 1'000'000));
        if (!keys.wait_for_keys(queue, milliseconds)) {
            sleep_nanoseconds(left);
            return;
        }
    }
}

}  // namespace tarvo::machine
