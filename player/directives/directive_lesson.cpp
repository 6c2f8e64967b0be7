/*
 * Resets and releases the directives' shared state as lessons and tasks begin and end: settings,
 * masks and the last answer are reset at a start, stored texts and position marks are dropped at
 * the end.
 */
#include "player/directives/directive_lesson.h"

#include "player/directives/deferral.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_state.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/position_marks.h"
#include "player/directives/put_text.h"
#include "player/directives/t_window_layout.h"
#include "player/screen/window_record.h"

namespace tarvo::player {

void start_lesson_directives() {
    DirectiveState& state = directive_state();
    state.output.typewriter_mask = 0;
    state.output.deferred_mask = 0;
    reset_lesson_settings();
    state.centring = {};
    state.windows.cursor_placed = false;
    state.windows.d_window_fixed_row = false;
    clear_last_answer();
    // Otherwise a COR naming an unknown task could write an answer left from the lesson before.
    state.context.previous_correct_answer.clear();
}

void start_task_directives() {
    directive_state().windows.cursor_placed = false;
}

bool cursor_placed_by_cur() {
    return directive_state().windows.cursor_placed;
}

// Must run while the author windows still exist, because the last step reads the current window's
// kind through its pointer.
void end_lesson_directives() {
    release_position_marks();
    discard_all_deferred_text();
    set_t_window_placed(false);
    OutputState& output = directive_state().output;
    if (output.current_window && is_author_window(*output.current_window)) {
        output.current_window = nullptr;
    }
}

}  // namespace tarvo::player
