// capture_answer: one judged response kept in pool 6 until the lesson ends.
#include "player/recorder/capture_list.h"

#include <cstring>

#include "lesson/pools.h"
#include "player/recorder/session_record.h"

namespace tarvo::player {

namespace {

const char* copy_into_capture_pool(std::string_view text) {
    auto* copy = static_cast<char*>(pool_alloc(capture_pool, text.size() + 1));
    if (copy) std::memcpy(copy, text.data(), text.size());  // zero-filled: terminated
    return copy;
}

}  // namespace

void capture_answer(std::string_view task_name, std::string_view text, bool right) {
    auto* answer = pool_new<CapturedAnswer>(capture_pool);
    if (!answer) return;
    answer->task_name = copy_into_capture_pool(task_name);
    answer->text = copy_into_capture_pool(text);
    // A response that cannot be kept whole is not captured, and silently.
    if (!answer->task_name || !answer->text) return;
    // Only a complete answer gets this far and is linked in; memory taken by an abandoned one
    // stays in the pool until clear_capture_list releases it.
    answer->correct = right ? 1 : 0;
    RecorderState& state = recorder_state();
    // Appending at the tail keeps the order of capture; in an empty list the first answer becomes
    // both ends.
    if (state.last_capture) {
        state.last_capture->next = answer;
    } else {
        state.first_capture = answer;
    }
    state.last_capture = answer;
}

const CapturedAnswer* first_captured_answer() {
    return recorder_state().first_capture;
}

void clear_capture_list() {
    RecorderState& state = recorder_state();
    // Both ends are dropped before the pool is released, so the state never points at released
    // answers. Pointers from first_captured_answer are dead after this.
    state.first_capture = nullptr;
    state.last_capture = nullptr;
    pool_release(capture_pool);
}

std::vector<CapturedAnswerText> captured_answers() {
    std::vector<CapturedAnswerText> copies;
    for (const CapturedAnswer* answer = first_captured_answer(); answer; answer = answer->next) {
        // The texts become strings of their own and outlast clear_capture_list.
        copies.push_back({answer->task_name, answer->text, answer->correct != 0 ? 1 : 0});
    }
    return copies;
}

}  // namespace tarvo::player
