#pragma once
// The responses captured during a lesson, in the order of the student's
// actions, kept in pool 6 until the lesson's end writes or discards them.

#include <string>
#include <vector>

#include "player/recorder/recorder_state.h"

namespace tarvo::player {

// The first captured response (follow `next`), or none.
const CapturedAnswer* first_captured_answer();

// Forgets every captured response and releases pool 6.
void clear_capture_list();

// A copy of the list, for tests and diagnostics.
struct CapturedAnswerText {
    std::string task_name;
    std::string text;
    int right = 0;  // 1 right, 0 not
};
std::vector<CapturedAnswerText> captured_answers();

}  // namespace tarvo::player
