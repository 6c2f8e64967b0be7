#pragma once
// The answers captured during a lesson, in the order of the student's
// actions. The run loop adds to the list while the lesson's answer logging
// is on; the session recorder writes it out at the end of the lesson.

#include <string>
#include <string_view>
#include <vector>

namespace tarvo::player {

struct CapturedAnswer {
    std::string task_name;
    // The answer as typed, or a marker: "<ENTER>", "<PASSON>", "<PASSBACK>",
    // "<GIVEUP>", "TIME EXPIRED".
    std::string text;
    int right = 0;  // 1 right, 0 not
};

// Copies both texts onto the end of the list.
void capture_answer(std::string_view task_name, std::string_view text, int right);

const std::vector<CapturedAnswer>& captured_answers();
void clear_capture_list();

}  // namespace tarvo::player
