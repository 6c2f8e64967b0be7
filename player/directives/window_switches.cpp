// The window switches DIR, F1..F10, D, T and Q: the text after them goes to
// another author window. None of them runs while a file is being imported.
#include <algorithm>
#include <string>

#include "common/machine/services.h"
#include "player/directives/arguments.h"
#include "player/directives/author_windows.h"
#include "player/directives/deferral.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/t_window_layout.h"
#include "player/screen/popup_viewer.h"
#include "player/screen/screen_geometry.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

constexpr int highest_help_index = 10;
constexpr int lowest_d_row = message_row;

bool importing() {
    return directive_state().output.import_active;
}

// A D-window message is shown before the output moves on.
void pop_up_d_window(WindowRecord* current) {
    if (is_d_window(current) && current->has_content) popup_with_deferred_text(current);
}

// Leaving the T window places it against the question window.
void place_t_window(WindowRecord* current) {
    if (is_t_window(current)) layout_t_window();
}

// Output goes on in `target`; a window that could not be had leaves the
// directive unhandled.
DirectiveResult switch_to(WindowRecord*& current, WindowRecord* target) {
    if (!target) return DirectiveResult::not_handled;
    current = target;
    return DirectiveResult::switched;
}

}  // namespace

DirectiveResult handle_window_name(WindowRecord*& current, ArgumentScanner& args) {
    if (importing()) return DirectiveResult::not_handled;
    // F11 and F12 would read as the D and T windows; they are no switches.
    int index = parse_window_name(args.first());
    if (index < 0 || index > highest_help_index) return DirectiveResult::not_handled;
    pop_up_d_window(current);
    place_t_window(current);
    return switch_to(current, author_window_or_create(index));
}

DirectiveResult handle_d(WindowRecord*& current, ArgumentScanner& args) {
    if (importing()) return DirectiveResult::not_handled;
    args.first();
    std::string row = args.next();
    if (is_t_window(current) && current->has_content) layout_t_window();

    WindowRecord* target = author_window_or_create(d_window_index);
    if (!target) return DirectiveResult::not_handled;
    clear_window(target);
    set_attribute(target, machine::video_settings().attribute(machine::Attribute::normal_text));
    if (!row.empty() && is_digit(row[0])) {
        int top = std::clamp(leading_number(row) - 1, 0, lowest_d_row);
        move_window(target, top, target->left, target->height, target->width);
        directive_state().windows.d_window_fixed_row = true;
    }
    current = target;
    return DirectiveResult::switched;
}

DirectiveResult handle_t(WindowRecord*& current, ArgumentScanner&) {
    if (importing()) return DirectiveResult::not_handled;
    pop_up_d_window(current);
    return switch_to(current, author_window_or_create(t_window_index));
}

DirectiveResult handle_q(WindowRecord*& current, ArgumentScanner&) {
    if (importing()) return DirectiveResult::not_handled;
    pop_up_d_window(current);
    place_t_window(current);
    return switch_to(current, question_window());
}

}  // namespace tarvo::player
