// BLA, CLE, SIZE, POP, TOP and CUR: clearing, placing, scrolling and the
// cursor of author windows.
#include <algorithm>
#include <string>

#include "player/directives/arguments.h"
#include "player/directives/author_windows.h"
#include "player/directives/deferral.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/position_marks.h"
#include "player/directives/t_window_layout.h"
#include "player/directives/window_argument.h"
#include "player/screen/popup_viewer.h"
#include "player/screen/screen_geometry.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

using Form = CoordinateToken::Form;

// Text positions are 16-bit numbers.
constexpr int highest_position = 32767;

// These two limit the top left corner in SIZE; the bottom right corner is held to bottom_row and
// rightmost_column instead.
constexpr int lowest_top_row = message_row;
constexpr int rightmost_left_column = 78;

// How a `-n` coordinate subtracts: the directives differ in whether an
// amount equal to the start still subtracts (else the result is 0), and a
// bottom-right corner that goes below 2 gives 1.
enum class Minus { amount_below_start, amount_up_to_start, corner };

// From a start of 5, an amount of 3 gives 2 under each rule. An amount of 7 gives 0 under the
// first two rules and 1 for a corner.
int subtract(int start, int amount, Minus rule) {
    switch (rule) {
        case Minus::amount_below_start: return amount < start ? start - amount : 0;
        case Minus::amount_up_to_start: return amount <= start ? start - amount : 0;
        case Minus::corner: return start - amount < 2 ? 1 : start - amount;
    }
    return start;
}

// `value` moved by a `+n` or `-n` token, or set by a number (counted from 1);
// an empty token keeps it, and a word (a mark name) is the caller's to handle.
int moved(int value, const CoordinateToken& token, Minus rule) {
    // The result is not limited here: the number 0 gives -1, and `+n` can pass the end of the
    // screen or text. Callers bring it back into range.
    switch (token.form) {
        case Form::plus: return value + token.amount;
        case Form::minus: return subtract(value, token.amount, rule);
        case Form::number: return token.amount - 1;
        case Form::word:
        case Form::empty: break;
    }
    return value;
}

}  // namespace

// A named author window that does not exist yet is created before it is cleared. `current` is left
// alone, so output goes on in the window it was in.
DirectiveResult handle_bla(WindowRecord*& current, ArgumentScanner& args) {
    WindowArgument target =
        read_window_argument(current, args, QuestionForm::first_letter, NamedWindow::create);
    if (!target.usable || !target.window) return DirectiveResult::not_handled;
    clear_window(target.window);
    return DirectiveResult::handled;
}

// Unlike BLA, this creates no window: naming an author window that does not exist counts as
// handled and erases nothing.
DirectiveResult handle_cle(WindowRecord*& current, ArgumentScanner& args) {
    WindowArgument target =
        read_window_argument(current, args, QuestionForm::first_letter, NamedWindow::existing_only);
    if (!target.usable) return DirectiveResult::not_handled;
    if (!target.window) return DirectiveResult::handled;

    std::string option = target.next;
    bool line = option.starts_with("LINE");
    if (line) option = args.next();
    bool left = option.starts_with("LEFT");

    // LEFT counts only after LINE. LINE LEFT erases from the start of the line to the cursor and
    // LINE alone from the cursor to the end of the line; with anything else, even LEFT alone, the
    // erasing runs to the end of the window.
    EraseMode mode = EraseMode::to_end_of_window;
    if (line) mode = left ? EraseMode::start_of_line_to_cursor : EraseMode::to_end_of_line;
    erase(target.window, mode);
    target.window->has_content = true;
    return DirectiveResult::handled;
}

// Works out both corners first and moves the window only when they enclose at least two rows and
// columns. Coordinates left out keep their present value. Without a window name the current window
// is meant, which must not be the question window.
DirectiveResult handle_size(WindowRecord*& current, ArgumentScanner& args) {
    args.first();
    std::string token = args.next();
    if (token.empty()) return DirectiveResult::not_handled;

    WindowRecord* window = current;
    bool hidden_here = false;
    int index = parse_window_name(token);
    if (index >= 0) {
        if (directive_state().output.import_active) return DirectiveResult::not_handled;
        window = author_window_or_create(index);
        if (!window) return DirectiveResult::not_handled;
        if (window->shown) {
            hide_window(window);
            // Remembered so that only a window that was on the screen is shown again; one that was
            // hidden before stays hidden.
            hidden_here = true;
        }
        token = args.next();
    } else if (!window || is_question_window(window)) {
        return DirectiveResult::not_handled;
    }
    // A window hidden here is shown again however the directive ends.
    auto finish = [&](DirectiveResult result) {
        if (hidden_here) show_with_deferred_text(window);
        return result;
    };

    const bool is_t = is_t_window(window);
    // The corners count from 0 and include the last row and column: a window with top 5 and height
    // 4 has its bottom at 8. The `+ 1` in the move_window call turns them back into sizes.
    int top = window->top;
    int left = window->left;
    int bottom = window->top + window->height - 1;
    int right = window->left + window->width - 1;

    // Only the T window knows these two words, in upper or lower case. Both take the full width:
    // high is rows 0 to 4, low starts at row 19. For other windows the token is read as a
    // coordinate.
    if (is_t && (equals_ignoring_case(token, "low") || equals_ignoring_case(token, "high"))) {
        bool low = equals_ignoring_case(token, "low");
        top = low ? 19 : 0;
        bottom = low ? message_row : 4;
        left = 0;
        right = rightmost_column;
        set_t_window_placed(false);
    } else {
        CoordinateToken top_token = read_coordinate(token);
        if (top_token.form == Form::word) {
            // A mark supplies row and column together, so no column argument is read and the next
            // one is already the bottom.
            MarkPosition mark = find_mark(window, token);
            top = mark.row;
            left = mark.col;
        } else {
            top = std::clamp(moved(top, top_token, Minus::amount_below_start), 0, lowest_top_row);

            CoordinateToken left_token = read_coordinate(args.next());
            if (left_token.form == Form::word) return finish(DirectiveResult::not_handled);
            left = std::clamp(moved(left, left_token, Minus::amount_below_start), 0,
                              rightmost_left_column);
        }

        // With no bottom argument the right one is not read either and the bottom right corner
        // stays put, so giving only the top left corner resizes the window.
        std::string bottom_text = args.next();
        CoordinateToken bottom_token = read_coordinate(bottom_text);
        if (bottom_token.form == Form::word) {
            MarkPosition mark = find_mark(window, bottom_text);
            bottom = mark.row;
            right = mark.col;
        } else if (bottom_token.form != Form::empty) {
            bottom = moved(bottom, bottom_token, Minus::corner);
            CoordinateToken right_token = read_coordinate(args.next());
            if (right_token.form == Form::word) return finish(DirectiveResult::not_handled);
            right = moved(right, right_token, Minus::corner);
        }
        // Applied to corners taken from marks and to kept ones as well, so no path skips the
        // screen limits.
        bottom = std::clamp(bottom, 1, bottom_row);
        right = std::clamp(right, 1, rightmost_column);
        if (is_t) set_t_window_placed(true);
    }

    // A window needs at least two rows and two columns.
    if (top >= bottom || left >= right) return finish(DirectiveResult::not_handled);
    // The numbers 3 5 10 40 arrive here as top 2, left 4, bottom 9 and right 39, which makes 8
    // rows and 36 columns.
    move_window(window, top, left, bottom - top + 1, right - left + 1);
    if (is_t) layout_t_window();
    return finish(DirectiveResult::handled);
}

// Pops up a named author window, or the current one if it is an author window other than the
// question window. A name whose window does not exist is not handled, since nothing is created
// here.
DirectiveResult handle_pop(WindowRecord*& current, ArgumentScanner& args) {
    if (directive_state().output.import_active) return DirectiveResult::not_handled;
    args.first();
    int index = parse_window_name(args.next());
    WindowRecord* window = nullptr;
    if (index >= 0) {
        window = author_window(index);
    } else if (current && is_author_window(*current) && !is_question_window(current)) {
        window = current;
    }
    if (!window) return DirectiveResult::not_handled;
    WindowRecord* text_window = t_window();
    if (text_window && text_window->has_content) layout_t_window();
    popup_with_deferred_text(window);
    return DirectiveResult::handled;
}

// Sets which line of the text stands at the top of the window: 1 is the first line, `+n` and `-n`
// count from the line shown there now, and a word is looked up as a mark.
DirectiveResult handle_top(WindowRecord*& current, ArgumentScanner& args) {
    WindowArgument target =
        read_window_argument(current, args, QuestionForm::whole_word, NamedWindow::existing_only);
    if (!target.usable) return DirectiveResult::not_handled;
    WindowRecord* window = target.window;
    if (!window) return DirectiveResult::handled;  // a named window that does not exist
    CoordinateToken line_token = read_coordinate(target.next);
    if (line_token.form == Form::empty) return DirectiveResult::not_handled;

    int line = moved(window->first_shown, line_token, Minus::amount_below_start);
    // Only `+n` is held to the last line here; a plain number or a mark's row goes on to
    // set_first_shown without an upper limit.
    if (line_token.form == Form::plus) line = std::min(line, window->line_count - 1);
    if (line_token.form == Form::word) line = find_mark(window, target.next).row;
    // Catches the -1 that comes from the number 0, or from `+n` in a window with no lines.
    set_first_shown(window, std::max(0, line));
    return DirectiveResult::handled;
}

// Moves the cursor by row and column, either of which may be left out: `+2` alone goes two rows
// down in the same column. A named author window is created if need be.
DirectiveResult handle_cur(WindowRecord*& current, ArgumentScanner& args) {
    WindowArgument target =
        read_window_argument(current, args, QuestionForm::whole_word, NamedWindow::create);
    if (!target.usable || !target.window) return DirectiveResult::not_handled;
    WindowRecord* window = target.window;

    int row = window->cursor_row;
    int col = window->cursor_col;
    CoordinateToken row_token = read_coordinate(target.next);
    if (row_token.form == Form::word) {
        MarkPosition mark = find_mark(window, target.next);
        row = mark.row;
        col = mark.col;
    } else {
        row = moved(row, row_token, Minus::amount_up_to_start);
        CoordinateToken col_token = read_coordinate(args.next());
        // A mark name is accepted only in the row's place. The refusal comes before set_cursor, so
        // the cursor has not moved.
        if (col_token.form == Form::word) return DirectiveResult::not_handled;
        col = moved(col, col_token, Minus::amount_up_to_start);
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
    return DirectiveResult::handled;
}

}  // namespace tarvo::player
