// The signed-in session: the lesson menu, the lessons chosen in it, and the
// way out.
#include <string>

#include "common/host/signals.h"
#include "player/base/session.h"
#include "player/menus/lesson_list.h"
#include "player/menus/lesson_menu.h"
#include "player/recorder/session_record.h"
#include "player/screen/windows.h"
#include "player/session/session.h"

namespace tarvo::player {

void run_signed_in_session(Session& session) {
    for (;;) {
        if (!start_session(session)) return;
        std::string name;
        MenuChoice choice = MenuChoice::directory_changed;
        while (choice == MenuChoice::directory_changed) {
            std::string pattern = session.current_drive + session.current_directory + "\\*.*";
            const LessonList& list = scan_lessons(session, pattern);
            draw_lesson_list(session, list);
            choice = choose_lesson(session, list, name);
            free_lesson_list();
            if (choice == MenuChoice::leave) return;
        }
        // The lesson's own place is its key in the records, whatever the
        // current directory is when they are written.
        session.selected_lesson = LessonPath{session.current_directory, name};
        run_lesson(session, name);  // a completed lesson is added to the completed list there
    }
}

void leave_player(Session& session) {
    close_windows();
    if (session.recording_on) {
        close_session_record();
        session.recording_on = false;
    }
    // Nothing is left for a signal to close, and the session is about to go.
    machine::set_termination_hook(nullptr);
}

}  // namespace tarvo::player
