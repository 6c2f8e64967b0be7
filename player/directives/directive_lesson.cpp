#include "player/directives/directive_lesson.h"

#include "player/directives/deferral.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_state.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/position_marks.h"
#include "player/directives/put_text.h"
#include "player/directives/t_window_layout.h"
#include "player/screen/screen_services.h"
#include "player/screen/text_writer.h"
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
    state.context.previous_correct_answer.clear();
}

void end_lesson_directives() {
    release_position_marks();
    discard_all_deferred_text();
    set_t_window_placed(false);
    OutputState& output = directive_state().output;
    if (output.current_window && is_author_window(*output.current_window)) {
        output.current_window = nullptr;
    }
}

void install_directive_screen_services() {
    // Members left empty keep what other modules installed.
    ScreenServices services;
    services.take_d_window_fixed_row = [] {
        bool& fixed = directive_state().windows.d_window_fixed_row;
        bool was = fixed;
        fixed = false;
        return was;
    };
    services.help_window_scrolls = [](int function_key) { return fkey_scroll(function_key); };
    install_screen_services(std::move(services));
    // A fixed text is no lesson text: the output the lesson left goes on where it was.
    set_marked_text_writer([](WindowRecord* window, std::string_view text) {
        WindowRecord* lesson_output = current_window();
        int written = put_text(window, text);
        set_current_window(lesson_output);
        return written;
    });
}

}  // namespace tarvo::player
