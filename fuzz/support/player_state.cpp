/*
 * Brackets one fuzz input with a reset of the player on each side and silent failure and panic
 * hooks in between. walk_lesson() belongs inside that bracket, once tasks are loaded.
 */
#include "fuzz/support/player_state.h"

#include <cstring>
#include <string_view>

#include "common/machine/report.h"
#include "lesson/lesson_script.h"
#include "lesson/panic.h"
#include "lesson/task_chain.h"
#include "player/directives/task_list.h"
#include "player/session/player_reset.h"

namespace tarvo::fuzz {

// Every input starts from the player's state at program start, through the
// player's one reset path, with failures reported nowhere.
void begin_player_input() {
    player::reset_player_state(player::ResetScope::program);
    machine::set_failure_reporter([](std::string_view) {});
    player::set_panic_observer([](std::string_view) {});
}

void end_player_input() {
    // Reset while the silent hooks are still in place, so a failure raised by the release is not
    // reported.
    player::reset_player_state(player::ResetScope::program);
    player::set_panic_observer({});
    machine::set_failure_reporter({});
}

void walk_lesson() {
    if (player::build_task_list(player::first_task()) != 1) return;
    // The cap ends the walk even if the chain keeps handing out tasks.
    for (int guard = 0; guard < 1000; ++guard) {
        player::TaskRecord* task = player::next_task();
        if (!task) break;
        for (const player::TextLine* l : {task->directions, task->texts, task->questions}) {
            // strlen reads up to the terminator, so a sanitizer build notices a line without one.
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
        // Every third task is passed before it is finished, the others only finished.
        if (guard % 3 == 2) player::pass_task();
        player::finish_task(task);
    }
}

}  // namespace tarvo::fuzz
