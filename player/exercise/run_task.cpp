/*
 * Runs one task from its directions and texts through repeated attempts to an outcome. Each
 * attempt shows the questions, calls the answer editor until it yields something to judge,
 * compares that with the right and then the wrong answers, and shows feedback. Keys for passing or
 * giving up can end the task from inside the editor step. Progress through a task that wants
 * several answers is kept as `given` marks in the task record itself, while the attempt count
 * belongs to the run. The free functions at the end work out the field limit, the number of
 * answers needed and whether feedback alters the task list.
 */
#include "player/exercise/run_task.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "lesson/character_classes.h"
#include "lesson/edition.h"
#include "lesson/match_answer.h"
#include "lesson/pattern_width.h"
#include "lesson/spell_feedback.h"
#include "player/base/session.h"
#include "player/base/ui_text.h"
#include "player/directives/deferral.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/put_text.h"
#include "player/directives/sound_prompts.h"
#include "player/exercise/answer_editor.h"
#include "player/exercise/score_counters.h"
#include "player/exercise/speaking_task.h"
#include "player/exercise/task_display.h"
#include "player/exercise/task_messages.h"
#include "player/recorder/capture_list.h"
#include "player/recorder/session_record.h"
#include "player/screen/popup_viewer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

constexpr int no_left_limit = -1;

bool has(TaskOptions options, TaskOptions bit) {
    return (options & bit) != 0;
}

// Patterns and lines may be null pointers, which must not reach a string or string_view
// constructor; they count as empty text.
const char* text_of(const char* text) {
    return text ? text : "";
}

// The first entry of `answers` that is one of `kinds`.
AnswerEntry* find_key_answer(AnswerEntry* answers, std::initializer_list<KeyAnswer> kinds) {
    for (AnswerEntry* answer = answers; answer; answer = answer->next) {
        KeyAnswer kind = key_answer(text_of(answer->pattern));
        // The order of the list decides, not the order of `kinds`: the earliest entry of any
        // listed kind wins.
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return answer;
    }
    return nullptr;
}

// The key answer a pass key answers with, forward (+) or back (-).
AnswerEntry* find_pass_answer(AnswerEntry* answers, bool forward) {
    // A plain pass entry serves both directions, while the plus and minus entries serve one each.
    if (forward) return find_key_answer(answers, {KeyAnswer::pass, KeyAnswer::plus_key});
    return find_key_answer(answers, {KeyAnswer::pass, KeyAnswer::pass_back, KeyAnswer::minus_key});
}

// The first entry of `answers` whose pattern `answer` fits.
AnswerEntry* find_matching(AnswerEntry* answers, std::string_view answer,
                           const JudgingOptions& judging) {
    // The first fitting entry wins even if later ones fit too, so the order of the answers decides
    // which feedback is shown and which answer is marked as given.
    for (AnswerEntry* entry = answers; entry; entry = entry->next) {
        if (match_answer(text_of(entry->pattern), answer, judging)) return entry;
    }
    return nullptr;
}

// A pattern shown to the student appears as the author wrote it: its `<` and
// `\` are not read as markup.
std::string literal_text(std::string_view pattern) {
    std::string shown;
    for (char c : pattern) {
        // For example, a<b becomes a\<b.
        if (c == '<' || c == '\\') shown += '\\';
        shown += c;
    }
    return shown;
}

// Serves a single run: it borrows the session and the task, which must outlive it, and works from
// its own copy of the task's options. An empty Step means that the run continues.
class TaskRun {
public:
    TaskRun(const Session& session, TaskRecord& task)
        : session_(session), task_(task), options_(task.options) {}
    TaskOutcome run();

private:
    WindowRecord* question_window() const { return find_window(WindowKind::question_window); }

    void capture(std::string_view text, int right) const {
        if (session_.log_answers) capture_answer(text_of(task_.name), text, right != 0);
    }

    void note_task_list_change(const AnswerEntry& answer) {
        if (feedback_changes_task_list(answer)) task_list_changed_ = true;
    }

    // Governs the censure message as well as the praise.
    bool praise_on() const {
        return has(options_, TaskOption::SCO) && has(options_, TaskOption::PRA);
    }

    // The limit counts from where the editor anchors the answer.
    int field_limit() const {
        // Worked out anew for each editor call, from the anchor column of that moment.
        int col = answer_anchor_col(question_window(), options_, cursor_placed_by_cur());
        LessonSetting ans = lesson_setting(SettingName::ans);
        return answer_field_limit(task_, col, {ans.value, ans.relative});
    }

    void wrong_answer_feedback(AnswerEntry& answer);
    // None: the task goes on.
    using Step = std::optional<TaskOutcome>;
    TaskOutcome give_up();
    // None when the editor should be called again, else the outcome; sets
    // `judge_` when an answer was typed and `wrong_entry_` for a wrong
    // "<ENTER>" entry.
    Step take_answer(std::string& answer);
    Step pass(bool forward);
    // The ALL bookkeeping after a right answer; the outcome, or none to go on.
    Step after_right_answer(int attempt);

    const Session& session_;
    TaskRecord& task_;
    TaskOptions options_;
    // Counts from 1, and starts over after each right answer of an ALL task that still needs more.
    int attempt_ = 1;
    bool task_list_changed_ = false;
    bool judge_ = false;
    AnswerEntry* wrong_entry_ = nullptr;
    // Kept between attempts, and handed to the editor again each time.
    std::string answer_;
};

void TaskRun::wrong_answer_feedback(AnswerEntry& answer) {
    if (!answer.feedback) return;
    note_task_list_change(answer);
    std::vector<std::string> lines = feedback_lines(answer);
    if (!is_russian_edition()) {
        std::vector<std::string_view> views(lines.begin(), lines.end());
        // The views borrow the strings in `lines`, so the marker is looked up before its line is
        // replaced. Only the one line found is rewritten; the others are shown as they are.
        if (std::optional<std::size_t> marker = find_spell_marker(views)) {
            const char* first_right =
                task_.right_answers ? text_of(task_.right_answers->pattern) : "";
            std::string expected = spell_expected_text(lines[*marker], first_right);
            lines[*marker] = spell_feedback(expected, answer_);
        }
    }
    show_feedback(options_, lines);
}

TaskOutcome TaskRun::give_up() {
    capture("<GIVEUP>", 0);
    if (has(options_, TaskOption::SHO)) {
        std::string text = has(options_, TaskOption::D) ? "<D>" : "";
        if (has(options_, TaskOption::ALL)) {
            text += ui_text(UiText::remaining_answers, {"\n", ":\n"});
            // With ALL, only the answers not yet marked as given are listed.
            for (AnswerEntry* right = task_.right_answers; right; right = right->next) {
                if (right->given == 0) text += "   " + literal_text(text_of(right->pattern)) + "\n";
            }
        } else {
            text += ui_text(UiText::correct_answer, {"\n", "\n"});
            // The list cannot be empty here: run() reaches both the editor and a second attempt
            // only after its check for right answers.
            text += "   " + literal_text(text_of(task_.right_answers->pattern)) + "\n";
        }
        put_text(question_window(), text);
        popup_with_deferred_text(find_window(WindowKind::d_window));
    } else if (AnswerEntry* entry = find_key_answer(task_.wrong_answers, {KeyAnswer::give_up})) {
        show_feedback(options_, *entry);
    }
    return TaskEnd::gave_up;
}

TaskRun::Step TaskRun::pass(bool forward) {
    // A refused pass gives no outcome and sets neither flag, so the editor is called again within
    // the same attempt.
    if (!has(options_, TaskOption::PAS)) {
        task_message(TaskMessage::cannot_pass);
        return std::nullopt;
    }
    const char* marker = forward ? "<PASSON>" : "<PASSBACK>";
    // A pass entry among the right answers makes the key a right answer, scored at the current
    // attempt. Otherwise the key ends the task unanswered, and a plus or minus entry among the
    // wrong answers changes which outcome is reported.
    if (AnswerEntry* right = find_pass_answer(task_.right_answers, forward)) {
        show_feedback(options_, *right);
        capture(marker, 1);
        return TaskOutcome::answered_at(attempt_);
    }
    TaskEnd outcome = forward ? TaskEnd::pass_on : TaskEnd::pass_back;
    if (AnswerEntry* wrong = find_pass_answer(task_.wrong_answers, forward)) {
        KeyAnswer kind = key_answer(text_of(wrong->pattern));
        if (kind == KeyAnswer::plus_key) outcome = TaskEnd::key_on;
        if (kind == KeyAnswer::minus_key) outcome = TaskEnd::key_back;
        show_feedback(options_, *wrong);
    }
    capture(marker, 0);
    return outcome;
}

TaskRun::Step TaskRun::take_answer(std::string& answer) {
    AnswerField field{
        .options = options_, .limit = field_limit(), .cursor_placed = cursor_placed_by_cur()};
    switch (edit_answer(question_window(), answer, field)) {
        case AnswerEnd::time_expired: capture("TIME EXPIRED", 0); return TaskEnd::time_expired;
        case AnswerEnd::quit: return TaskEnd::quit;
        case AnswerEnd::empty:
            // Enter on an empty field is tried as a right answer, then as a wrong one, and only
            // then treated as a forward pass. The wrong entry uses up an attempt, because it ends
            // the editor loop in run().
            if (AnswerEntry* right = find_key_answer(task_.right_answers, {KeyAnswer::enter})) {
                show_feedback(options_, *right);
                capture("<ENTER>", 1);
                return TaskOutcome::answered_at(attempt_);
            }
            if (AnswerEntry* wrong = find_key_answer(task_.wrong_answers, {KeyAnswer::enter})) {
                capture("<ENTER>", 0);
                wrong_entry_ = wrong;
                return std::nullopt;
            }
            return pass(true);
        case AnswerEnd::pass_on: return pass(true);
        case AnswerEnd::pass_back: return pass(false);
        case AnswerEnd::give_up:
            if (!has(options_, TaskOption::GIVE)) {
                task_message(TaskMessage::cannot_give_up);
                return std::nullopt;
            }
            // With a give_count of 2, attempts 1 and 2 are too early and attempt 3 may give up.
            if (task_.give_count >= attempt_) {
                task_message(TaskMessage::too_early);
                return std::nullopt;
            }
            return give_up();
        case AnswerEnd::typed: break;
    }
    judge_ = true;
    return std::nullopt;
}

// Relies on the caller having marked the new answer as given already, since it counts the marks.
TaskRun::Step TaskRun::after_right_answer(int attempt) {
    if (!has(options_, TaskOption::ALL)) return TaskOutcome::answered_at(attempt);
    int total = 0;
    int open = 0;
    for (AnswerEntry* answer = task_.right_answers; answer; answer = answer->next) {
        ++total;
        if (answer->given == 0) ++open;
    }
    int given = total - open;
    LessonSetting some = lesson_setting(SettingName::some);
    if (open == 0 || given >= answers_to_complete(task_, {some.value, some.relative})) {
        // The marks live in the task record, so they are cleared on completion; otherwise a later
        // run of this task would find its answers already given.
        for (AnswerEntry* answer = task_.right_answers; answer; answer = answer->next) {
            answer->given = 0;
        }
        return TaskOutcome::answered_at(attempt);
    }
    // This answer is scored now; the next one starts counting attempts anew.
    tally_score(attempt);
    // The loop in run() adds one before the next attempt, which makes it 1 again. The attempt and
    // give-up limits therefore apply to each answer separately.
    attempt_ = 0;
    return std::nullopt;
}

TaskOutcome TaskRun::run() {
    LessonSetting some = lesson_setting(SettingName::some);
    // Keeps the value but drops the relative flag before this task's texts are shown. A left-over
    // relative -1 becomes a plain -1, which answers_to_complete ignores.
    set_lesson_setting(SettingName::some, {some.value, false});
    start_task_directives();
    set_current_task(&task_);
    // Must come before the texts are shown, since SPEAK in them sets up the speaking task that the
    // loop looks for.
    clear_speaking_task();

    if (task_.directions) show_directions(task_);
    if (task_.texts) show_texts(task_, session_.current_lesson);
    attempt_ = 1;
    JudgingOptions judging = judging_options(options_, current_edition());

    for (;; ++attempt_) {
        // With a maximum of 3, attempts 1 to 3 run and the fourth stops here; 0 means no limit.
        // With GIVE the task ends as if given up, whatever give_count says.
        if (task_.max_attempts > 0 && task_.max_attempts < attempt_) {
            task_message(TaskMessage::attempt_limit);
            if (!has(options_, TaskOption::GIVE)) return TaskEnd::limit_reached;
            return give_up();
        }
        if (task_.questions) show_questions(task_);
        // SPEAK in the task's texts: the answer is spoken, not typed.
        if (std::optional<std::uint32_t> limit = speaking_limit_ms()) {
            return run_speaking_task(session_, task_, *limit);
        }
        // Checked after the speaking branch, so a spoken task needs no right answers.
        if (!task_.right_answers) return TaskEnd::no_answers;

        judge_ = false;
        wrong_entry_ = nullptr;
        // Refused keys stay in this loop and cost no attempt.
        while (!judge_ && !wrong_entry_) {
            if (Step outcome = take_answer(answer_)) return *outcome;
        }

        if (wrong_entry_) {
            wrong_answer_feedback(*wrong_entry_);
        } else if (AnswerEntry* right = find_matching(task_.right_answers, answer_, judging)) {
            // Repeating an answer is neither logged nor scored, but the loop still counts it as an
            // attempt.
            if (right->given == 1) {
                task_message(TaskMessage::already_given);
            } else {
                capture(answer_, 1);
                if (has(options_, TaskOption::ALL)) right->given = 1;
                if (right->feedback) {
                    note_task_list_change(*right);
                    show_feedback(options_, *right);
                }
                if (praise_on()) task_message(TaskMessage::praise);
                if (Step outcome = after_right_answer(attempt_)) return *outcome;
            }
        } else {
            // An answer that fits no entry at all still counts as wrong and is logged; it merely
            // gets no feedback of its own.
            if (praise_on()) task_message(TaskMessage::censure);
            capture(answer_, 0);
            if (AnswerEntry* wrong = find_matching(task_.wrong_answers, answer_, judging)) {
                wrong_answer_feedback(*wrong);
            }
        }
        // Tested once the feedback has been shown, so the task ends before another attempt begins.
        if (task_list_changed_) return TaskEnd::task_list_changed;
    }
}

}  // namespace

TaskOutcome run_task(const Session& session, TaskRecord& task) {
    TaskRun run(session, task);
    return run.run();
}

// The limit is the last usable column from left to right, but lies two columns beyond the field
// from right to left. For length 10, column 5 gives 5 + 10 - 1 = 14; from right to left, column 70
// gives 70 - 11 = 59, and EditedAnswer stops when 70 - length reaches 60, again at 10 characters.
int answer_field_limit(const TaskRecord& task, int cursor_col, AnswerWidthSetting ans) {
    bool left_to_right = has(task.options, TaskOption::LTOR);
    int unlimited = left_to_right ? rightmost_answer_column : no_left_limit;
    if (!has(task.options, TaskOption::LEN)) return unlimited;
    int length = 0;
    // A plain positive setting is the length itself. Otherwise the widest right pattern counts,
    // adjusted by a relative setting: width 8 with +2 gives 10.
    if (!ans.relative && ans.value > 0) {
        length = ans.value;
    } else {
        for (AnswerEntry* right = task.right_answers; right; right = right->next) {
            length = std::max(length, static_cast<int>(pattern_width(text_of(right->pattern))));
        }
        if (ans.relative) length += ans.value;
    }
    // A relative setting can cancel the whole width, as 8 with -8 does; the field is then
    // unlimited.
    if (length <= 0) return unlimited;
    if (left_to_right) return std::min(cursor_col + length - 1, rightmost_answer_column);
    return std::max(cursor_col - (length + 1), no_left_limit);
}

// Each setting can only lower the number needed. With 6 right answers, an all_count of 4 and a
// relative -3, it is min(4, 6 - 3) = 3.
int answers_to_complete(const TaskRecord& task, SomeSetting some) {
    int total = 0;
    for (AnswerEntry* answer = task.right_answers; answer; answer = answer->next) ++total;
    int needed = total;
    if (task.all_count > 0) needed = std::min(needed, static_cast<int>(task.all_count));
    if (some.relative) needed = std::min(needed, total + some.value);
    if (!some.relative && some.value > 0) needed = std::min(needed, some.value);
    // At least one answer is needed, however low the setting. The min keeps the lower bound from
    // exceeding the upper one when there are no answers, as clamp requires.
    return std::clamp(needed, std::min(1, total), total);
}

bool feedback_changes_task_list(const AnswerEntry& answer) {
    for (const TextLine* line = answer.feedback; line; line = line->next) {
        std::string_view text = text_of(line->text);
        if (text.find("<INS") != std::string_view::npos) return true;
        std::size_t random = text.find("<RAND");
        // The 5 skips "<RAND" itself; INS counts anywhere later in the same line, but not in a
        // following one.
        if (random != std::string_view::npos &&
            text.find("INS", random + 5) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace tarvo::player
