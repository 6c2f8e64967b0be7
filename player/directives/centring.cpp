// CE: the text up to the next CE is centred on the cursor's line, or
// between two position marks of one row.
#include <string>

#include "player/directives/arguments.h"
#include "player/directives/deferral.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/directive_state.h"
#include "player/directives/position_marks.h"
#include "player/directives/text_width.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

// The stretch and the closing directive are examined this far.
constexpr std::size_t examined_length = 127;

DirectiveResult close_stretch(WindowRecord* window, CentringState& centring) {
    centring.open = false;
    if (centring.saved_col > 0) set_cursor(window, centring.saved_row, centring.saved_col);
    centring.saved_row = centring.saved_col = -1;
    return DirectiveResult::handled;
}

}  // namespace

DirectiveResult handle_ce(WindowRecord*& current, ArgumentScanner& args) {
    CentringState& centring = directive_state().centring;
    if (!current) return DirectiveResult::not_handled;
    if (centring.open) return close_stretch(current, centring);

    int left = 0;
    int right = current->inner_width;
    int row = current->cursor_row;
    args.first();
    std::string opening_mark = args.next();
    if (!opening_mark.empty()) {
        MarkPosition mark = find_mark(current, opening_mark);
        row = mark.row;
        left = mark.col;
    }

    std::string_view examined = args.text().substr(0, examined_length);
    std::size_t close = examined.find('>');
    std::size_t stretch_start = close == std::string_view::npos ? examined.size() : close + 1;
    std::size_t closing = examined.find("<CE", stretch_start);
    const bool has_closing = closing != std::string_view::npos;
    // Centred between two marks, the cursor goes back afterwards to where it stood.
    bool returns_cursor = false;
    if (has_closing && !opening_mark.empty()) {
        args.next(examined.substr(closing + 1));
        std::string closing_mark = args.next();
        if (!closing_mark.empty()) {
            MarkPosition mark = find_mark(current, closing_mark);
            if (mark.row != row) return DirectiveResult::not_handled;
            right = mark.col;
            returns_cursor = true;
        }
    }
    if (left >= right) return DirectiveResult::not_handled;

    std::string_view stretch =
        examined.substr(stretch_start, (has_closing ? closing : examined.size()) - stretch_start);
    if (std::optional<std::size_t> cut = find_window_switch(current, stretch)) {
        stretch = stretch.substr(0, *cut);
    }
    if (stretch.find("<BL") != std::string_view::npos) return DirectiveResult::not_handled;

    // The stretch opens only once it is sure to be centred, so a rejected CE
    // leaves no stretch for the next CE to close.
    if (has_closing) {
        centring.open = true;
        if (returns_cursor) {
            centring.saved_row = current->cursor_row;
            centring.saved_col = current->cursor_col;
        }
    }
    int column = left + (right - left - text_width(current, stretch)) / 2;
    current->cursor_row = row;
    current->cursor_col = column < 0 ? 0 : column;
    return DirectiveResult::handled;
}

}  // namespace tarvo::player
