// Taskbase attach and task load on any file: the index is read, every entry
// loaded, and the lesson that attached it walked.
#include "fuzz/support/fuzz_lab.h"
#include "fuzz/support/player_state.h"
#include "lesson/lesson_script.h"
#include "lesson/taskbase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    fuzz::begin_player_input();
    lab.write_file("BASE.TB", std::string_view(reinterpret_cast<const char*>(data), size));
    if (player::attach_taskbase("O:\\BASE.TB") == 1) {
        for (player::TaskbaseEntry* e = player::taskbase_index(); e; e = e->next) {
            if (e->body_offset != 0) player::load_task(*e);
        }
        if (player::load_script_bytes("#a\n") == 1) fuzz::walk_lesson();
    }
    fuzz::end_player_input();
    return 0;
}
