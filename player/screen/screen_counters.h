#pragma once
// Counts of the window manager's work on video memory, for benchmarks and
// diagnostics.

#include <cstdint>

namespace tarvo::player {

struct ScreenCounters {
    std::uint64_t cell_stores = 0;   // cells stored into video memory
    std::uint64_t bios_scrolls = 0;  // one-line scrolls done by the video BIOS
};

const ScreenCounters& screen_counters();
void reset_screen_counters();

}  // namespace tarvo::player
