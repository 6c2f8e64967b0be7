// NAME, N, FILL, LAST and COR: text the player makes up, written with
// put_plain so that typewriter output applies to it too.
#include <cstdio>
#include <string>

#include "lesson/task_record.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/directive_state.h"
#include "player/directives/insert_fields.h"
#include "player/directives/put_text.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

// Fields that would reach this column start on the next line.
constexpr int field_wrap_column = 77;

// A failed write fails the put_text the directive is part of.
DirectiveResult written(int result) {
    if (!result) directive_state().output.directive_write_failed = true;
    return DirectiveResult::handled;
}

DirectiveResult write_answer_field(WindowRecord* window, const AnswerField& field) {
    if (!field.present || !window) return DirectiveResult::handled;
    if (window->cursor_col + field.width >= field_wrap_column) {
        set_cursor(window, window->cursor_row + 1, 0);
    }
    std::string text(static_cast<std::size_t>(field.width), ' ');
    text.replace(0, std::min(text.size(), field.answer.size()), field.answer, 0, text.size());
    return written(put_plain(window, text));
}

}  // namespace

DirectiveResult handle_name(WindowRecord*& current, ArgumentScanner&) {
    return written(put_plain(current, student_name()));
}

DirectiveResult handle_n(WindowRecord*& current, ArgumentScanner&) {
    const TaskRecord* task = current_task();
    if (!task || task->number <= 0) return DirectiveResult::handled;
    char number[widest_field + 8];
    std::snprintf(number, sizeof number, "%*d", number_field_width(), task->number);
    return written(put_plain(current, number));
}

DirectiveResult handle_fill(WindowRecord*& current, ArgumentScanner& args) {
    FillField field = read_fill_field(args);
    if (!current) return DirectiveResult::handled;
    if (field.blank) {
        set_cursor(current, current->cursor_row, current->cursor_col + field.width);
        return DirectiveResult::handled;
    }
    return written(
        put_plain(current, std::string(static_cast<std::size_t>(field.width), field.fill)));
}

DirectiveResult handle_last(WindowRecord*& current, ArgumentScanner& args) {
    return write_answer_field(current, read_last_field(args));
}

DirectiveResult handle_cor(WindowRecord*& current, ArgumentScanner& args) {
    return write_answer_field(current, read_cor_field(args, true));
}

}  // namespace tarvo::player
