// The lesson loop: tasks run one after another and scored, the end task, the
// score summary and the tidy-up.
#include <string>

#include "common/machine/keyboard.h"
#include "lesson/edition.h"
#include "lesson/lesson_script.h"
#include "lesson/task_chain.h"
#include "player/base/session.h"
#include "player/base/ui_text.h"
#include "player/directives/author_windows.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/put_text.h"
#include "player/directives/t_window_layout.h"
#include "player/directives/task_list.h"
#include "player/exercise/run_task.h"
#include "player/exercise/score_counters.h"
#include "player/exercise/score_summary.h"
#include "player/menus/string_file.h"
#include "player/recorder/capture_list.h"
#include "player/recorder/session_record.h"
#include "player/screen/windows.h"
#include "player/session/player_reset.h"
#include "player/session/session.h"

namespace tarvo::player {

namespace {

bool is_scored(const TaskRecord& task) {
    return (task.options & TaskOption::SCO) != 0;
}

// The items a scored task adds to the lesson's count: 1, or for an ALL task
// the answers that complete it.
int items_of(const TaskRecord& task) {
    if (!(task.options & TaskOption::ALL)) return 1;
    LessonSetting some = lesson_setting(SettingName::some);
    return answers_to_complete(task, {some.value, some.relative});
}

class LessonRun {
public:
    explicit LessonRun(Session& session) : session_(session) {}
    int run(std::string_view name);

private:
    // False when the lesson was left with Esc.
    bool run_tasks();
    void act_on(TaskRecord& task, TaskOutcome outcome);
    void score(TaskRecord& task, int attempt) {
        if (!is_scored(task)) return;
        tally_score(attempt);
        items_ += items_of(task);
    }
    int finish();
    void record_left_lesson() const;
    // What a session ended now (a signal) records of the lesson: a lesson
    // left early, with the items so far.
    void note_progress() const {
        note_lesson_in_progress(session_.selected_lesson, 0, items_, false);
    }
    // Once the tasks are done: the result the summary is to record.
    void note_finished() const;

    Session& session_;
    int items_ = 0;
};

void LessonRun::act_on(TaskRecord& task, TaskOutcome outcome) {
    switch (outcome.end) {
        case TaskEnd::time_expired:
            // The tasks that can no longer be answered still count as items.
            for (TaskRecord* left : run_list_tasks()) {
                if (is_numbered(*left)) ++items_;
            }
            empty_run_list();
            clear_time_limit();
            return;
        case TaskEnd::pass_on: pass_task(); return;
        case TaskEnd::pass_back: pass_back(); return;
        case TaskEnd::quit:
        case TaskEnd::task_list_changed:
        case TaskEnd::key_on:
        case TaskEnd::key_back: return;
        case TaskEnd::no_answers: finish_task(&task); return;
        case TaskEnd::gave_up:
        case TaskEnd::limit_reached:
            finish_task(&task);
            score(task, 0);
            return;
        case TaskEnd::answered:
            finish_task(&task);
            score(task, outcome.attempt);
            return;
    }
}

bool LessonRun::run_tasks() {
    while (TaskRecord* task = next_task()) {
        TaskOutcome outcome = run_task(session_, *task);
        if (outcome.end == TaskEnd::quit) return false;
        act_on(*task, outcome);
        note_progress();
    }
    return true;
}

void LessonRun::note_finished() const {
    if (items_ <= 0) {
        forget_lesson_in_progress();  // the summary records nothing either
        return;
    }
    SummaryResult result =
        summary_result(score_counters(), items_, lesson_setting(SettingName::pass).value);
    note_lesson_in_progress(session_.selected_lesson, result.score, items_, result.passed);
}

int LessonRun::finish() {
    // An end task that is not scored leaves the summary nothing to count.
    TaskRecord* end = end_task();
    if (end && !is_scored(*end)) items_ = 0;
    note_finished();
    if (end) {
        run_task(session_, *end);
        note_finished();  // its text may have set the pass mark
    }
    WindowRecord* prompt = find_window(WindowKind::lesson_prompt_line);
    if (items_ != 0) {
        clear_window(prompt);
        put_text(prompt, ui_text(UiText::score_prompt, {"\t\t\t", "\t\t\t\t\t"}));
    }
    hide_window(find_window(WindowKind::key_help_line));
    hide_window(find_window(WindowKind::message_line));
    show_window(prompt);
    machine::bios_read_key();
    hide_window(find_window(WindowKind::message_line));
    hide_window(prompt);
    clear_window(find_window(WindowKind::question_window));
    clear_window(find_window(WindowKind::t_window));
    return show_summary(session_, items_, lesson_setting(SettingName::pass).value);
}

// A lesson left with Esc is recorded too: score 0, not completed, with the
// responses captured so far.
void LessonRun::record_left_lesson() const {
    if (session_.recording_on) record_lesson(session_, session_.selected_lesson, 0, items_, false);
}

void tidy_up(Session& session, bool log_answers) {
    // Responses that no record took (single-lesson mode, a lesson without
    // items) go with their lesson.
    reset_player_state(ResetScope::lesson);
    session.log_answers = log_answers;
    destroy_author_windows();
    set_t_window_placed(false);
    for (WindowKind kind :
         {WindowKind::question_window, WindowKind::lesson_prompt_line, WindowKind::key_help_line,
          WindowKind::score_summary_box, WindowKind::message_line, WindowKind::scroll_help_line}) {
        destroy_window(find_window(kind));
    }
    // Lesson text went to windows that are gone now.
    set_current_window(nullptr);
}

int LessonRun::run(std::string_view name) {
    Session& session = session_;
    bool log_answers = session.log_answers;
    std::string lesson = session.single_lesson_mode ? session.script_path : std::string(name);
    session.current_lesson = lesson;

    int result = 0;
    OpenedLesson opened = open_lesson(session, lesson);  // its tasks live to the tidy-up
    if (opened.ready) {
        note_progress();
        if (run_tasks()) {
            result = finish();  // the score summary records the lesson
        } else {
            record_left_lesson();
        }
    }
    if (result == 1 && !session.single_lesson_mode) add_completed_lesson(session.selected_lesson);
    forget_lesson_in_progress();
    tidy_up(session, log_answers);
    return result;
}

}  // namespace

bool run_lesson(Session& session, std::string_view name) {
    LessonRun lesson(session);
    return lesson.run(name);
}

void run_single_lesson(Session& session, std::string_view script_path) {
    session.single_lesson_mode = true;
    start_session(session);
    session.script_path = std::string(script_path);
    session.entry.student_name = ui_text(UiText::default_student_name);
    set_student_name(session.entry.student_name);
    run_lesson(session, script_path);
    close_windows();
}

}  // namespace tarvo::player
