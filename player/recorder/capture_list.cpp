#include "player/recorder/capture_list.h"

namespace tarvo::player {

namespace {

std::vector<CapturedAnswer>& capture_list() {
    static std::vector<CapturedAnswer> list;
    return list;
}

}  // namespace

void capture_answer(std::string_view task_name, std::string_view text, int right) {
    capture_list().push_back({std::string(task_name), std::string(text), right});
}

const std::vector<CapturedAnswer>& captured_answers() { return capture_list(); }

void clear_capture_list() { capture_list().clear(); }

}  // namespace tarvo::player
