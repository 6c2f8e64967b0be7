/*
 * Works out the width and content of the fields that FILL, LAST, COR and N write, without writing
 * anything itself. The three readers with arguments first take a leading width or the one the
 * setting fixes; if that is not positive, they measure the content and add a relative setting. The
 * result is then clamped to the field's limit. Tasks and answers come from the directive context,
 * and COR also keeps its last answer there.
 */
#include "player/directives/insert_fields.h"

#include <algorithm>

#include "lesson/pattern_width.h"
#include "lesson/script_lines.h"
#include "lesson/task_chain.h"
#include "lesson/task_record.h"
#include "player/directives/arguments.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_state.h"
#include "player/directives/lesson_settings.h"

namespace tarvo::player {

namespace {

bool is_control(char c) {
    // The cast keeps characters from 128 up from being negative, and so taken for controls, where
    // char is signed.
    return static_cast<unsigned char>(c) < ' ';
}

// `#name`: the task it refers to is looked up; false when the token is no reference.
bool is_task_reference(std::string_view token) {
    // A lone `#` is no reference, so FILL can still use it as its fill character.
    return token.size() > 1 && token[0] == '#';
}

int widest_right_answer(const TaskRecord* task) {
    int widest = 0;
    if (!task) return 0;
    for (const AnswerEntry* answer = task->right_answers; answer; answer = answer->next) {
        if (answer->pattern) widest = std::max<int>(widest, pattern_width(answer->pattern));
    }
    return widest;
}

// Looks at the first entry alone: if that has no pattern the result is empty, even when a later
// entry has one.
std::string first_right_answer(const TaskRecord& task) {
    if (!task.right_answers || !task.right_answers->pattern) return {};
    return std::string(trim(task.right_answers->pattern));
}

// Counts a minus sign as a place: -12 starts at 2 and ends at 3.
int count_digits(int number) {
    int digits = number < 0 ? 2 : 1;
    for (int rest = number < 0 ? -number : number; rest >= 10; rest /= 10) ++digits;
    return digits;
}

struct LeadingWidth {
    std::string token;  // the first argument after the width
    int width;
};

// Starts reading the directive's arguments: a width given first, or what
// the setting fixes.
LeadingWidth read_leading_width(ArgumentScanner& args, SettingName setting) {
    // For `12 #a` this returns width 12 and token `#a`; for `#a` alone the token stays and the
    // setting gives the width. A token starting with a digit is thus taken as a width, never as a
    // fill character.
    args.first();
    std::string token = args.next();
    if (!token.empty() && is_digit(token[0])) {
        int width = leading_number(token);
        return {args.next(), width};
    }
    return {token, fixed_field_width(setting)};
}

// A width that is still not positive comes from the content, plus the
// setting's value when that is relative (even after a width of 0 was given).
int content_width(SettingName setting, int content) {
    // Content 8 with a relative value of 3 gives 11; a value that is not relative adds nothing
    // here.
    LessonSetting value = lesson_setting(setting);
    return content + (value.relative ? value.value : 0);
}

}  // namespace

TaskRecord* find_task_named(std::string_view name) {
    for (TaskRecord* task = first_task(); task; task = task->next) {
        if (task->name && equals_ignoring_case(task->name, name)) return task;
    }
    return nullptr;
}

FillField read_fill_field(ArgumentScanner& args) {
    FillField field;
    auto [token, width] = read_leading_width(args, SettingName::fill);
    const TaskRecord* measured = current_task();
    if (is_task_reference(token)) {
        measured = find_task_named(std::string_view(token).substr(1));
        token = args.next();
    }
    // An unknown task measures as 0, which leaves just the relative value, if there is one.
    if (width <= 0) width = content_width(SettingName::fill, widest_right_answer(measured));
    field.width = std::clamp(width, 0, widest_fill);

    if (token == "BLANK") {
        field.blank = true;
        return field;
    }
    // A printable character after a backslash, searched for up to the closing `>`, wins over the
    // token; with neither, the default underscore stays.
    std::string_view directive = args.text().substr(0, args.text().find('>'));
    std::size_t backslash = directive.find('\\');
    if (backslash != std::string_view::npos && backslash + 1 < directive.size() &&
        !is_control(directive[backslash + 1])) {
        field.fill = directive[backslash + 1];
    } else if (!token.empty() && !is_control(token[0])) {
        field.fill = token[0];
    }
    return field;
}

AnswerField read_last_field(ArgumentScanner& args) {
    AnswerField field;
    auto [token, width] = read_leading_width(args, SettingName::last);
    const std::optional<std::string>& answer = last_answer();
    if (!answer) return field;
    field.present = true;
    field.answer = *answer;
    if (width <= 0) width = content_width(SettingName::last, static_cast<int>(answer->size()));
    field.width = std::clamp(width, 0, widest_field);
    return field;
}

AnswerField read_cor_field(ArgumentScanner& args, bool remember) {
    AnswerField field;
    field.present = true;
    auto [token, width] = read_leading_width(args, SettingName::cor);

    // The remembered answer is the fallback when no task is found. A task found without a right
    // answer still replaces it with an empty one.
    std::string& previous = directive_state().context.previous_correct_answer;
    field.answer = previous;
    const TaskRecord* task = current_task();
    if (is_task_reference(token)) task = find_task_named(std::string_view(token).substr(1));
    if (task) field.answer = first_right_answer(*task);
    // Passing false lets a caller measure the field without changing what a later COR writes.
    if (remember) previous = field.answer;

    if (width <= 0) width = content_width(SettingName::cor, static_cast<int>(field.answer.size()));
    field.width = std::clamp(width, 0, widest_field);
    return field;
}

int number_field_width() {
    const TaskRecord* task = current_task();
    if (!task || task->number <= 0) return 0;
    int digits = count_digits(task->number);
    // For task 12, a relative value of 3 gives 5 and a fixed 4 gives 4, but a fixed 1 gives 2, so
    // the number's own digits always fit.
    LessonSetting setting = lesson_setting(SettingName::dig);
    int width = setting.relative ? digits + std::max<int>(0, setting.value)
                                 : std::max<int>(digits, setting.value);
    return std::min(width, widest_field);
}

}  // namespace tarvo::player
