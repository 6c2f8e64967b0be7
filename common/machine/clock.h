#pragma once
// The tick clock, calendar time and pauses.

#include <cstdint>

namespace tarvo::machine {

// Units of the tick clock per second: the PC timer's input clock.
inline constexpr std::uint32_t ticks_per_second = 1'193'180;

// 32-bit count of timer input clocks; wraps about once an hour. Compare two
// counts by unsigned difference.
std::uint32_t tick_count();

// Waits until the tick clock has advanced by `ticks`, without spinning; keys
// typed meanwhile stay queued. The screen is brought up to date first.
void pause_ticks(std::uint32_t ticks);
void pause_milliseconds(std::uint32_t milliseconds);

// Seconds since 1 January 1970.
std::int64_t calendar_time();

}  // namespace tarvo::machine
