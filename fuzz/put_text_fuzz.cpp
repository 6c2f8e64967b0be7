// The directive writer on any text, in the lesson's question or directions
// window or the current one, in either edition, with a small lesson loaded
// so that the task directives have tasks to act on. No program is ever started: the lab
// forbids them before the first input.
#include <string>

#include "common/machine/machine.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "fuzz/support/player_state.h"
#include "lesson/edition.h"
#include "lesson/lesson_script.h"
#include "lesson/task_chain.h"
#include "player/directives/directive_context.h"
#include "player/directives/put_text.h"
#include "player/directives/task_list.h"
#include "player/menus/string_file.h"
#include "tests/player/directives/lesson_windows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    static bool strings_loaded =
        player::load_strings(TARVO_SOURCE_DIR "/player/userint.ini").loaded;
    (void)strings_loaded;

    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    // Keys for the directives that wait for one; past them the keyboard is
    // used up, which a wait must survive too.
    for (int i = 0; i < (switches & 7); ++i) {
        lab.machine().keyboard->add_advance(5);
        lab.machine().keyboard->add_key(i % 2 ? machine::keys::escape : machine::keys::enter);
    }
    fuzz::begin_player_input();
    if (switches & 0x40) {
        player::set_current_edition(player::Edition::russian);
        machine::the_machine().character_set = machine::CharacterSet::cyrillic;
    }
    testing::LessonWindows windows = testing::open_lesson_windows();
    if (player::load_script_bytes("#t1\n+kitchen\n#t2\n+abc\n+abcdefghij\n#t3\n/shown only\n") ==
            1 &&
        player::build_task_list(player::first_task()) == 1) {
        player::set_current_task(player::first_task());
    }
    player::set_student_name("Ann Lee");
    player::set_last_answer("dog");

    player::WindowRecord* window = nullptr;
    switch ((switches >> 3) % 3) {
        case 0: window = windows.question; break;
        case 1: window = windows.directions; break;
        default: player::set_current_window(windows.question); break;
    }
    (void)player::put_text(window, input.rest());
    fuzz::end_player_input();
    return 0;
}
