// Opening a lesson: the script loaded, the task list built, the per-lesson
// state reset and the lesson's windows made.
#include <string>

#include "common/machine/services.h"
#include "lesson/edition.h"
#include "player/base/session.h"
#include "player/base/ui_text.h"
#include "player/directives/deferral.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/put_text.h"
#include "player/directives/task_list.h"
#include "player/directives/text_width.h"
#include "player/exercise/score_counters.h"
#include "player/exercise/task_messages.h"
#include "player/menus/string_file.h"
#include "player/recorder/capture_list.h"
#include "player/screen/screen_geometry.h"
#include "player/screen/windows.h"
#include "player/session/session.h"

namespace tarvo::player {

namespace {

using machine::Attribute;

std::string key_help_first_half() {
    return ui_text(UiText::key_help_first_half);
}
std::string key_help_second_half() {
    return ui_text(UiText::key_help_second_half);
}
std::string prompt_text() {
    return ui_text(UiText::lesson_prompt);
}
std::string directions_title() {
    return ui_text(UiText::directions_title);
}

// Creates the window of `kind` unless it exists; false when it cannot.
bool ensure_window(const WindowDescription& description) {
    // A window that already exists is kept as it stands and the description is ignored.
    // create_window gives none for a kind in use, so without this test a window left standing
    // would keep the lesson from opening; tidy_up's own list, for one, does not name
    // directions_window.
    if (find_window(description.kind)) return true;
    return create_window(description) != nullptr;
}

bool make_key_help_line() {
    if (find_window(WindowKind::key_help_line)) return true;
    WindowRecord* line = create_window(bottom_line_window(WindowKind::key_help_line));
    if (!line) return false;
    set_attribute(line, machine::video_settings().attribute(Attribute::normal_text));
    // The second half is written only if the first one went in. The line is shown either way, but
    // a failed half makes open_lesson answer not ready.
    bool written = put_text(line, key_help_first_half()) && put_text(line, key_help_second_half());
    show_window(line);
    return written;
}

// The prompt line is written in bold: while it is filled the line's plain
// colour is the bold one, so an escape back to normal inside the text stays
// bold.
bool make_prompt_line() {
    if (find_window(WindowKind::lesson_prompt_line)) return true;
    WindowRecord* line = create_window(bottom_line_window(WindowKind::lesson_prompt_line));
    if (!line) return false;
    const machine::VideoSettings& video = machine::video_settings();
    std::uint8_t normal = video.attribute(Attribute::normal_text);
    line->plain_text = Attribute::bold_text;
    set_attribute(line, video.attribute(Attribute::bold_text));
    bool written = put_text(line, std::string(10, '\t'));
    std::string text = prompt_text();
    // Centres the text by the width text_width measures: 30 columns start at (80 - 30) / 2 = 25,
    // and 31 start at 24, with the odd blank on the right. The position is absolute, so the tabs
    // written before do not shift the text.
    set_cursor(line, 0, (80 - text_width(line, text)) / 2);
    // put_text stands first so that the text is written even when the tabs failed, while that
    // earlier failure still reaches the result.
    written = put_text(line, text) && written;
    // Blanks fill the row until the text cursor reaches column 80. The guard ends the loop after
    // 80 passes should the cursor not move, and a blank that fails does not change the result.
    for (int guard = 0; line->cursor_col < 80 && guard < 80; ++guard) put_text(line, " ");
    // Both colours go back to normal because the line is written again: finish() clears it, puts
    // the score prompt in it and only then shows it.
    line->plain_text = Attribute::normal_text;
    set_attribute(line, normal);
    return written;
}

bool make_question_window(const std::string& title) {
    // A question window still standing is reused under the new title, since a second one of its
    // kind cannot be made.
    if (WindowRecord* question = find_window(WindowKind::question_window)) {
        set_title(question, title);
        show_with_deferred_text(question);
        return true;
    }
    WindowRecord* question = create_window({.kind = WindowKind::question_window,
                                            .frame = Frame::with_title,
                                            .title = title.c_str(),
                                            .top = 0,
                                            .left = 0,
                                            .height = question_window_rows,
                                            .width = machine::screen_columns,
                                            .cursor = CursorStyle::underline});
    if (!question) return false;
    show_with_deferred_text(question);
    return true;
}

}  // namespace

OpenedLesson open_lesson(Session& session, std::string_view name) {
    start_lesson_directives();
    // In single-lesson mode the path is taken whole and `name` is not used. Otherwise a name UNIT1
    // ends up as drive, directory, backslash, UNIT1.LSN; nothing is put between drive and
    // directory.
    std::string script =
        session.single_lesson_mode
            ? session.script_path
            : session.current_drive + session.current_directory + "\\" + std::string(name) + ".LSN";
    // `opened` owns the lesson from here on with `ready` false, so each early return still hands
    // the tasks to the caller, which keeps them until tidy_up has run.
    OpenedLesson opened{Lesson::load(script, {current_edition(), {}})};
    const Lesson& lesson = opened.lesson;
    if (!lesson.complete()) return opened;
    if (build_task_list(lesson.first_task()) != 1) return opened;
    // The script can only switch logging on here; LessonRun::run has saved the earlier value and
    // tidy_up puts it back.
    if (lesson.log_answers()) session.log_answers = true;

    clear_time_limit();
    load_lesson_phrases(session);
    clear_last_answer();
    clear_capture_list();
    set_lesson_location(session.current_drive, session.current_directory);
    set_lone_lesson_script(session.single_lesson_mode ? session.script_path : std::string());

    hide_window(find_window(WindowKind::menu_window));
    hide_window(find_window(WindowKind::menu_help_lines));

    // The chain stops at the first window that cannot be made, and those made before it are left
    // to the caller's tidy-up. The question window is titled from session.current_lesson, so the
    // caller sets that first. The string from directions_title() lives to the end of this whole
    // initialiser, past the create_window call that reads it.
    bool ready = ensure_window({.kind = WindowKind::score_summary_box,
                                .frame = Frame::plain,
                                .top = 0,
                                .left = 15,
                                .height = 18,
                                .width = 50}) &&
                 make_key_help_line() && make_prompt_line() &&
                 make_question_window(session.current_lesson) &&
                 ensure_window({.kind = WindowKind::message_line,
                                .frame = Frame::none_too,
                                .top = message_row,
                                .left = 0,
                                .height = 1,
                                .width = machine::screen_columns}) &&
                 ensure_window({.kind = WindowKind::directions_window,
                                .frame = Frame::with_title,
                                .title = directions_title().c_str(),
                                .top = 1,
                                .left = 1,
                                .height = 22,
                                .width = 78});
    if (!ready) return opened;
    // The lesson-scope reset in tidy_up does not cover the score counters, so without this call
    // the last lesson's tallies would count in this one's summary.
    reset_score_counters();
    opened.ready = true;
    return opened;
}

}  // namespace tarvo::player
