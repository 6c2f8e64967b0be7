// BLA, CLE, SIZE, POP, TOP and CUR: clearing, placing, scrolling and the
// cursor of author windows.
#include <algorithm>
#include <string>

#include "player/directives/arguments.h"
#include "player/directives/author_windows.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/position_marks.h"
#include "player/directives/t_window_layout.h"
#include "player/directives/window_argument.h"
#include "player/screen/popup_viewer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

using Form = CoordinateToken::Form;

// Text positions are 16-bit numbers.
constexpr int highest_position = 32767;

constexpr int lowest_top_row = 23;
constexpr int rightmost_left_column = 78;

// `start - amount`, or 0 once the amount reaches past the start (the
// directives differ in whether an amount equal to the start still subtracts).
int minus(int start, int amount, bool allow_equal) {
    bool fits = allow_equal ? amount <= start : amount < start;
    return fits ? start - amount : 0;
}

// Rows and columns of a bottom-right corner: a minus that goes below 2 gives 1.
int corner_minus(int start, int amount) {
    int value = start - amount;
    return value < 2 ? 1 : value;
}

}  // namespace

DirectiveResult handle_bla(WindowRecord*& current, std::string_view keyword) {
    WindowArgument target =
        read_window_argument(current, keyword, QuestionForm::first_letter, NamedWindow::create);
    if (!target.usable || !target.window) return DirectiveResult::NotHandled;
    clear_window(target.window);
    return DirectiveResult::Handled;
}

DirectiveResult handle_cle(WindowRecord*& current, std::string_view keyword) {
    WindowArgument target = read_window_argument(current, keyword, QuestionForm::first_letter,
                                                 NamedWindow::existing_only);
    if (!target.usable) return DirectiveResult::NotHandled;
    if (!target.window) return DirectiveResult::Handled;

    std::string option = target.next;
    bool line = option.starts_with("LINE");
    if (line) option = next_arg();
    bool left = option.starts_with("LEFT");

    EraseMode mode = EraseMode::to_end_of_window;
    if (line) mode = left ? EraseMode::start_of_line_to_cursor : EraseMode::to_end_of_line;
    erase(target.window, mode);
    target.window->has_content = true;
    return DirectiveResult::Handled;
}

DirectiveResult handle_size(WindowRecord*& current, std::string_view keyword) {
    next_arg(keyword);
    std::string token = next_arg();
    if (token.empty()) return DirectiveResult::NotHandled;

    WindowRecord* window = current;
    bool hidden_here = false;
    int index = parse_window_name(token);
    if (index >= 0) {
        if (directive_state().output.import_active) return DirectiveResult::NotHandled;
        window = author_window_or_create(index);
        if (!window) return DirectiveResult::NotHandled;
        if (window->shown) {
            hide_window(window);
            hidden_here = true;
        }
        token = next_arg();
    } else if (!window || is_question_window(window)) {
        return DirectiveResult::NotHandled;
    }
    // A window hidden here is shown again however the directive ends.
    auto finish = [&](DirectiveResult result) {
        if (hidden_here) show_window(window);
        return result;
    };

    const bool is_t = is_t_window(window);
    int top = window->top;
    int left = window->left;
    int bottom = window->top + window->height - 1;
    int right = window->left + window->width - 1;

    if (is_t && (equals_ignoring_case(token, "low") || equals_ignoring_case(token, "high"))) {
        bool low = equals_ignoring_case(token, "low");
        top = low ? 19 : 0;
        bottom = low ? 23 : 4;
        left = 0;
        right = 79;
        set_t_window_placed(false);
    } else {
        CoordinateToken top_token = read_coordinate(token);
        if (top_token.form == Form::word) {
            MarkPosition mark = find_mark(window, token);
            top = mark.row;
            left = mark.col;
        } else {
            switch (top_token.form) {
                case Form::plus:
                    top += top_token.amount;
                    break;
                case Form::minus:
                    top = minus(top, top_token.amount, false);
                    break;
                case Form::number:
                    top = top_token.amount - 1;
                    break;
                default:
                    break;
            }
            top = std::clamp(top, 0, lowest_top_row);

            CoordinateToken left_token = read_coordinate(next_arg());
            switch (left_token.form) {
                case Form::plus:
                    left += left_token.amount;
                    break;
                case Form::minus:
                    left = minus(left, left_token.amount, false);
                    break;
                case Form::number:
                    left = left_token.amount - 1;
                    break;
                case Form::word:
                    return finish(DirectiveResult::NotHandled);
                case Form::empty:
                    break;
            }
            left = std::clamp(left, 0, rightmost_left_column);
        }

        std::string bottom_text = next_arg();
        CoordinateToken bottom_token = read_coordinate(bottom_text);
        if (bottom_token.form == Form::word) {
            MarkPosition mark = find_mark(window, bottom_text);
            bottom = mark.row;
            right = mark.col;
        } else if (bottom_token.form != Form::empty) {
            switch (bottom_token.form) {
                case Form::plus:
                    bottom += bottom_token.amount;
                    break;
                case Form::minus:
                    bottom = corner_minus(bottom, bottom_token.amount);
                    break;
                default:
                    bottom = bottom_token.amount - 1;
                    break;
            }
            CoordinateToken right_token = read_coordinate(next_arg());
            switch (right_token.form) {
                case Form::plus:
                    right += right_token.amount;
                    break;
                case Form::minus:
                    right = corner_minus(right, right_token.amount);
                    break;
                case Form::number:
                    right = right_token.amount - 1;
                    break;
                case Form::word:
                    return finish(DirectiveResult::NotHandled);
                case Form::empty:
                    break;
            }
        }
        bottom = std::clamp(bottom, 1, 24);
        right = std::clamp(right, 1, 79);
        if (is_t) set_t_window_placed(true);
    }

    // A window needs at least two rows and two columns.
    if (top >= bottom || left >= right) return finish(DirectiveResult::NotHandled);
    move_window(window, top, left, bottom - top + 1, right - left + 1);
    if (is_t) layout_t_window();
    return finish(DirectiveResult::Handled);
}

DirectiveResult handle_pop(WindowRecord*& current, std::string_view keyword) {
    if (directive_state().output.import_active) return DirectiveResult::NotHandled;
    next_arg(keyword);
    int index = parse_window_name(next_arg());
    WindowRecord* window = nullptr;
    if (index >= 0) {
        window = author_window(index);
    } else if (current && is_author_window(*current) && !is_question_window(current)) {
        window = current;
    }
    if (!window) return DirectiveResult::NotHandled;
    WindowRecord* text_window = t_window();
    if (text_window && text_window->has_content) layout_t_window();
    popup_view(window);
    return DirectiveResult::Handled;
}

DirectiveResult handle_top(WindowRecord*& current, std::string_view keyword) {
    WindowArgument target = read_window_argument(current, keyword, QuestionForm::whole_word,
                                                 NamedWindow::existing_only);
    if (!target.usable) return DirectiveResult::NotHandled;
    WindowRecord* window = target.window;
    if (!window) return DirectiveResult::Handled;  // a named window that does not exist
    CoordinateToken line_token = read_coordinate(target.next);
    if (line_token.form == Form::empty) return DirectiveResult::NotHandled;

    int line = 0;
    switch (line_token.form) {
        case Form::plus:
            line = std::min(window->first_shown + line_token.amount, window->line_count - 1);
            break;
        case Form::minus:
            line = minus(window->first_shown, line_token.amount, false);
            break;
        case Form::number:
            line = line_token.amount - 1;
            break;
        case Form::word:
            line = find_mark(window, target.next).row;
            break;
        case Form::empty:
            break;
    }
    set_first_shown(window, std::max(0, line));
    return DirectiveResult::Handled;
}

DirectiveResult handle_cur(WindowRecord*& current, std::string_view keyword) {
    WindowArgument target =
        read_window_argument(current, keyword, QuestionForm::whole_word, NamedWindow::create);
    if (!target.usable || !target.window) return DirectiveResult::NotHandled;
    WindowRecord* window = target.window;

    int row = window->cursor_row;
    int col = window->cursor_col;
    CoordinateToken row_token = read_coordinate(target.next);
    if (row_token.form == Form::word) {
        MarkPosition mark = find_mark(window, target.next);
        row = mark.row;
        col = mark.col;
    } else {
        switch (row_token.form) {
            case Form::plus:
                row += row_token.amount;
                break;
            case Form::minus:
                row = minus(row, row_token.amount, true);
                break;
            case Form::number:
                row = row_token.amount - 1;
                break;
            default:
                break;
        }
        CoordinateToken col_token = read_coordinate(next_arg());
        switch (col_token.form) {
            case Form::plus:
                col += col_token.amount;
                break;
            case Form::minus:
                col = minus(col, col_token.amount, true);
                break;
            case Form::number:
                col = col_token.amount - 1;
                break;
            case Form::word:
                return DirectiveResult::NotHandled;
            case Form::empty:
                break;
        }
    }
    row = std::clamp(row, 0, highest_position);
    col = std::clamp(col, 0, highest_position);

    // The window scrolls to show the cursor row whatever its own setting.
    bool follow = window->follow_cursor;
    window->follow_cursor = true;
    set_cursor(window, row, col);
    window->follow_cursor = follow;
    if (window->line_count < row) window->line_count = row;
    directive_state().windows.cursor_placed = true;
    return DirectiveResult::Handled;
}

}  // namespace tarvo::player
