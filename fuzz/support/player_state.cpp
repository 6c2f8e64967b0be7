#include "fuzz/support/player_state.h"

#include <cstring>
#include <string_view>

#include "common/machine/report.h"
#include "player/content/lesson_script.h"
#include "player/content/task_chain.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/directive_state.h"
#include "player/directives/task_list.h"
#include "player/exercise/answer_editor.h"
#include "player/recorder/capture_list.h"
#include "player/screen/screen_services.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"
#include "player/session/edition.h"
#include "player/session/panic.h"
#include "player/session/pools.h"
#include "player/session/session_state.h"

namespace tarvo::fuzz {

void begin_player_input() {
    player::set_current_edition(player::Edition::general);
    player::pool_release_all();
    player::reset_session_state();
    player::reset_directive_state();
    player::reset_screen_services();
    player::clear_capture_list();
    player::set_insert_mode(true);
    player::set_cyrillic_layer(false);
    machine::set_failure_reporter([](std::string_view) {});
    player::set_panic_observer([](std::string_view) {});
}

void end_player_input() {
    player::end_lesson_directives();
    player::clear_task_lists();
    player::release_tasks();
    player::init_window_system();
    player::pool_release_all();
    player::reset_screen_services();
    player::set_marked_text_writer({});
    player::reset_directive_state();
    player::reset_session_state();
    player::clear_capture_list();
    player::set_panic_observer({});
    machine::set_failure_reporter({});
}

void walk_lesson() {
    if (player::build_task_list(player::first_task()) != 1) return;
    for (int guard = 0; guard < 1000; ++guard) {
        player::TaskRecord* task = player::next_task();
        if (!task) break;
        for (const player::TextLine* l : {task->directions, task->texts, task->questions}) {
            for (; l; l = l->next) (void)std::strlen(l->text);
        }
        for (const player::AnswerEntry* a : {task->right_answers, task->wrong_answers}) {
            for (; a; a = a->next) {
                (void)std::strlen(a->pattern);
                for (const player::TextLine* f = a->feedback; f; f = f->next) {
                    (void)std::strlen(f->text);
                }
            }
        }
        if (guard % 3 == 2) player::pass_task();
        player::finish_task(task);
    }
}

}  // namespace tarvo::fuzz
