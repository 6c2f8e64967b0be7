/*
 * Divides the screen rows between the T window and the question window. From the T window's line
 * count, its position and the placed flag it works out where the question text starts and how many
 * rows it gets, then moves, shows or hides the T window to suit. The order of area changes, moves
 * and repaints matters, because each repaint uses the areas set before it.
 */
#include "player/directives/t_window_layout.h"

#include <algorithm>

#include "common/machine/video_memory.h"
#include "player/directives/author_windows.h"
#include "player/directives/deferral.h"
#include "player/screen/screen_geometry.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

constexpr int tallest_t_text = 18;

// The question window's text area, its frame left where it is.
void set_question_area(WindowRecord* question, int first_row, int rows) {
    if (!question) return;
    question->inner_top = first_row;
    // A T window that leaves no room would give a negative height, so it stops at 0.
    question->inner_height = std::max(0, rows);
}

void lay_out_question(WindowRecord* question, int first_row, int rows) {
    set_question_area(question, first_row, rows);
    redraw_window(question);
}

}  // namespace

bool t_window_placed() {
    return directive_state().windows.t_window_placed;
}
void set_t_window_placed(bool placed) {
    directive_state().windows.t_window_placed = placed;
}

void layout_t_window() {
    WindowRecord* text_window = t_window();
    if (!text_window) return;
    WindowRecord* question = question_window();
    const int lines = text_window->line_count;
    text_window->has_content = false;

    // With no text the T window disappears and the question text gets its full area back, starting
    // at row 1.
    if (lines == 0) {
        hide_window(text_window);
        lay_out_question(question, 1, question_text_rows);
        return;
    }

    const bool full_width = text_window->left == 0 && text_window->width == machine::screen_columns;
    const bool at_bottom = full_width && text_window->top + text_window->height - 1 == message_row;
    const bool at_top = full_width && text_window->top == 0;
    const bool placed = t_window_placed();
    const bool was_shown = text_window->shown;
    // Kept so that a T window already on screen is redrawn for its title only when the title
    // really changes.
    const auto old_title = text_window->title;

    // Where the question window's text goes, applied below.
    int question_top = 1;
    int question_rows = question_text_rows;
    // Cases that size the T window to its text set the question window's
    // area before the move (whose repaint then paints the rows it gave up or
    // took); an already shown T window needs no further repaint.
    bool moved_only = false;

    // Tested before the top case, so a full-width window reaching from row 0 to the message row is
    // treated as a bottom one.
    if (at_bottom) {
        text_window->title.reset();
        if (placed) {
            // The question text runs from row 1 to the row above the T window: with its top at 15
            // that is 14 rows.
            question_rows = text_window->top - 1;
        } else {
            // Five lines give 6 rows here. The window then starts at message_row - 6 and is 7
            // high, so its last row is the message row itself.
            int rows = std::min(lines + 1, tallest_t_text);
            question_rows = question_text_rows - rows;
            set_question_area(question, question_top, question_rows);
            move_window(text_window, message_row - rows, 0, rows + 1, machine::screen_columns);
            moved_only = true;
        }
    } else if (!at_top) {
        // Away from both edges, or narrower than the screen, the T window takes no rows from the
        // question text.
        text_window->title.reset();
    } else if (placed) {
        text_window->title.reset();
        int height = std::min(text_window->height, question_window_rows);
        question_top = height;
        question_rows = message_row - height;
    } else {
        // The T window now covers the top of the screen, so it carries the question window's
        // title.
        if (question) text_window->title = question->title;
        // Five lines make a window of 7 rows. The question text then starts at row 7 and ends just
        // above the message row.
        int rows = std::min(lines, tallest_t_text) + 2;
        question_top = rows;
        question_rows = message_row - rows;
        set_question_area(question, question_top, question_rows);
        move_window(text_window, 0, 0, rows, machine::screen_columns);
        moved_only = true;
    }

    if (was_shown) {
        if (text_window->title != old_title) redraw_window(text_window);
        if (moved_only) return;
        lay_out_question(question, question_top, question_rows);
        return;
    }
    // A T window that was hidden is shown first with its stored text, and the question window is
    // then repainted in every case, even after a move.
    show_with_deferred_text(text_window);
    lay_out_question(question, question_top, question_rows);
}

}  // namespace tarvo::player
