/*
 * Keeps the single recorder state; a reset drops its pointers before releasing the pools they
 * point into.
 */
#include "player/recorder/recorder_state.h"

#include "lesson/pools.h"

namespace tarvo::player {

RecorderState& recorder_state() {
    static RecorderState state;
    return state;
}

void reset_recorder() {
    recorder_state() = RecorderState{};
    pool_release(capture_pool);
    pool_release(completed_lessons_pool);
}

}  // namespace tarvo::player
