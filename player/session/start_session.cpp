// The session initialisation.
#include <string>

#include "common/host/signals.h"
#include "common/machine/services.h"
#include "common/records/record_paths.h"
#include "lesson/edition.h"
#include "lesson/panic.h"
#include "player/base/ui_text.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/put_text.h"
#include "player/directives/text_width.h"
#include "player/display/colour_settings.h"
#include "player/display/cyrillic_font.h"
#include "player/menus/lesson_menu.h"
#include "player/menus/string_file.h"
#include "player/recorder/session_record.h"
#include "player/screen/panic_screen.h"
#include "player/screen/windows.h"
#include "player/session/session.h"
#include "player/session/sign_in.h"

namespace tarvo::player {

namespace {

std::string exit_question_text() {
    return ui_text(UiText::exit_question);
}

// The exit question box, fitted round its text.
void make_exit_question_box() {
    WindowRecord* box = find_window(WindowKind::exit_question_box);
    if (!box) {
        box = create_window({.kind = WindowKind::exit_question_box,
                             .frame = Frame::plain,
                             .top = 10,
                             .left = 27,
                             .height = 3,
                             .width = 26,
                             .cursor = CursorStyle::block,
                             .follow_cursor = false});
    }
    if (!box) return;
    std::string text = exit_question_text();
    int width = text_width(box, text);
    move_window(box, 10, (78 - width) / 2 - 1, 3, width + 4);
    put_text(box, text);
}

// The session a signal ends. The termination hook takes no argument (a
// signal handler can reach nothing else), so the one recorded session of
// the run is left here while its record is open.
Session* recorded_session = nullptr;

// A session ended by a signal (the terminal closed, the machine shut down)
// keeps what Esc keeps: the lesson it was in (left early, or finished and
// waiting for its summary) and then the logout line. No one is there to
// dismiss a panic screen, so a failure is not shown.
void close_record_at_termination() {
    Session* session = recorded_session;
    if (!session || !session->recording_on) return;
    set_panic_observer([](std::string_view) {});
    record_lesson_in_progress(*session);
    close_session_record();
    session->recording_on = false;
}

// Sign-in, the session record and the lesson database: false when the
// session ends here.
bool open_signed_in_session(Session& session) {
    if (!sign_in(session)) return false;
    machine::ignore_keyboard_break(true);
    session.recording_on = open_session_record(session);
    recorded_session = &session;
    machine::set_termination_hook(&close_record_at_termination);
    // A class directory that leads out of the lesson databases is one the
    // player cannot open: it never becomes the menu's root.
    const std::string& database = session.entry.class_directory;
    if (!records::is_lesson_database_name(database) ||
        !machine::server_check("\\tarvo\\" + database)) {
        panic(ui_text(UiText::lesson_database_missing));
        return false;
    }
    return true;
}

void show_menu_windows(const Session& session) {
    if (WindowRecord* banner = find_window(WindowKind::banner)) destroy_window(banner);
    WindowRecord* menu = find_window(WindowKind::menu_window);
    if (session.first_pass) {
        menu = create_window({.kind = WindowKind::menu_window,
                              .frame = Frame::with_title,
                              .top = 0,
                              .left = 0,
                              .height = 23,
                              .width = 80,
                              .cursor = CursorStyle::not_placed});
    } else {
        clear_window(menu);
    }
    show_window(menu);
    machine::hide_cursor();
    draw_menu_header();
    WindowRecord* help = find_window(WindowKind::menu_help_lines);
    if (session.first_pass && !help) {
        help = create_window(menu_help_lines_window);
        draw_menu_help();
    }
    show_window(help);
}

}  // namespace

bool start_session(Session& session) {
    if (session.first_pass) {
        machine::start_tick_clock();
        start_screen();
        set_up_display();
        prepare_panic_screen(put_fixed_text);
        if (is_russian_edition()) start_cyrillic_font();
        make_exit_question_box();
        if (!session.single_lesson_mode && !open_signed_in_session(session)) {
            session.first_pass = false;
            return false;
        }
        machine::current_drive(session.start_drive);
        session.current_drive = session.start_drive;
        session.current_directory = machine::current_lesson_directory();
    } else if (is_russian_edition()) {
        activate_cyrillic_font();
    }
    if (!session.single_lesson_mode) {
        set_student_name(session.entry.student_name);
        show_menu_windows(session);
    }
    set_lesson_location(session.current_drive, session.current_directory);
    session.first_pass = false;
    return true;
}

}  // namespace tarvo::player
