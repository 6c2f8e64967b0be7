#include "player/session/player_reset.h"

#include "lesson/edition.h"
#include "lesson/lesson_script.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/base/ui_strings.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/directive_state.h"
#include "player/directives/sound_prompts.h"
#include "player/directives/task_list.h"
#include "player/exercise/answer_editor.h"
#include "player/exercise/phrase_tables.h"
#include "player/exercise/score_counters.h"
#include "player/menus/lesson_list.h"
#include "player/recorder/capture_list.h"
#include "player/recorder/recorder_state.h"
#include "player/screen/heap_faults.h"
#include "player/screen/screen_counters.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

struct ModuleReset {
    ResetScope scope;
    void (*reset)();
};

// Every module with state, from the top layer down, so that a module lets go
// of what it holds in the modules below before they are reset; the pools
// come last. A module that gains state adds its row here.
// clang-format off
constexpr ModuleReset module_resets[] = {
    {ResetScope::lesson,  reset_sound_prompts},
    {ResetScope::lesson,  end_lesson_directives},
    {ResetScope::lesson,  clear_task_lists},
    {ResetScope::lesson,  release_tasks},
    {ResetScope::lesson,  clear_capture_list},
    {ResetScope::program, [] { set_insert_mode(true); set_cyrillic_layer(false); }},
    {ResetScope::program, reset_score_counters},
    {ResetScope::program, reset_phrase_tables},
    {ResetScope::program, reset_directive_state},
    {ResetScope::program, init_window_system},
    {ResetScope::program, reset_screen_counters},
    {ResetScope::program, [] { fail_window_heap_allocations_after(-1); }},
    {ResetScope::program, free_lesson_list},
    {ResetScope::program, reset_recorder},
    {ResetScope::program, reset_panic_state},
    {ResetScope::program, reset_ui_strings},
    {ResetScope::program, [] { set_current_edition(Edition::general); }},
    {ResetScope::program, pool_release_all},
};
// clang-format on

}  // namespace

void reset_player_state(ResetScope scope) {
    for (const ModuleReset& module : module_resets) {
        if (scope == ResetScope::program || module.scope == scope) module.reset();
    }
}

}  // namespace tarvo::player
