// The lesson script loader on any bytes; whatever loads is walked through
// the task list as the run loop would walk it.
#include "fuzz/support/fuzz_lab.h"
#include "fuzz/support/player_state.h"
#include "lesson/lesson_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzLab::fresh();
    fuzz::begin_player_input();
    if (player::load_script_bytes(std::string_view(reinterpret_cast<const char*>(data), size)) ==
        1) {
        (void)player::script_log_answers();
        fuzz::walk_lesson();
    }
    fuzz::end_player_input();
    return 0;
}
