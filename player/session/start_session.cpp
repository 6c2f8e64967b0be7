// The session initialisation.
#include <string>

#include "common/machine/services.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/put_text.h"
#include "player/directives/text_width.h"
#include "player/menus/string_file.h"
#include "player/screen/screen_services.h"
#include "player/screen/windows.h"
#include "player/base/edition.h"
#include "player/screen/panic_screen.h"
#include "player/session/session.h"
#include "player/base/session_state.h"
#include "player/base/ui_text.h"

namespace tarvo::player {

namespace {

std::string exit_question_text() { return ui_text(UiText::exit_question); }

// The exit question box, fitted round its text.
void make_exit_question_box() {
    WindowRecord* box = find_window(kinds::exit_question_box);
    if (!box) {
        box = create_window(kinds::exit_question_box, frame_plain, nullptr, 10, 27, 3, 26,
                            cursor_block, false);
    }
    if (!box) return;
    std::string text = exit_question_text();
    int width = text_width(box, text);
    move_window(box, 10, (78 - width) / 2 - 1, 3, width + 4);
    put_text(box, text);
}

// The directives' services first; the general edition's texts on top.
void install_services() {
    install_directive_screen_services();
    if (is_russian_edition()) return;
    ScreenServices services;
    services.screen_string = [](int number) { return ui_string(number); };
    install_screen_services(std::move(services));
}

}  // namespace

void start_session() {
    SessionState& session = session_state();
    if (session.first_pass) {
        machine::start_tick_clock();
        start_screen();
        install_services();
        prepare_panic_screen();
        make_exit_question_box();
        machine::current_drive(session.start_drive);
        session.current_drive = session.start_drive;
        session.current_directory = machine::current_lesson_directory();
    }
    set_lesson_location(session.current_drive, session.current_directory);
    session.first_pass = false;
}

}  // namespace tarvo::player
