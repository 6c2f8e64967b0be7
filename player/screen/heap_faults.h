#pragma once
// Lets a test make the window manager's heap allocations (window records,
// titles, line pages) fail, to reach the out-of-memory paths WN1 to WN4.

namespace tarvo::player {

// After `successes` more allocations every further one fails; a negative
// count lets all succeed again.
void fail_window_heap_allocations_after(int successes);

}  // namespace tarvo::player
