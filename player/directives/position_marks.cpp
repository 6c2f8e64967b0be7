/*
 * Remembers cursor positions by name in a singly linked list. Its head and tail sit in the shared
 * directive state, while its nodes and their names come from one pool. Recording and looking up
 * share one search by window kind and name, so two window records of the same kind see the same
 * marks.
 */
#include "player/directives/position_marks.h"

#include <string>

#include "lesson/panic.h"
#include "lesson/pools.h"
#include "lesson/task_lines.h"
#include "player/directives/arguments.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/directive_state.h"
#include "player/screen/window_record.h"

namespace tarvo::player {

namespace {

WindowDirectiveState& marks() {
    return directive_state().windows;
}

PositionMark* find_record(WindowKind kind, std::string_view name) {
    for (PositionMark* mark = marks().first_mark; mark; mark = mark->next) {
        if (mark->kind == kind && equals_ignoring_case(mark->name, name)) return mark;
    }
    return nullptr;
}

}  // namespace

MarkPosition find_mark(const WindowRecord* window, std::string_view name) {
    if (!window) return {};
    if (const PositionMark* mark = find_record(window->kind, name)) return {mark->row, mark->col};
    return {window->cursor_row, window->cursor_col};
}

bool record_mark(const WindowRecord* window, std::string_view name) {
    if (!window) return false;
    auto row = static_cast<std::int16_t>(window->cursor_row);
    auto col = static_cast<std::int16_t>(window->cursor_col);
    if (PositionMark* mark = find_record(window->kind, name)) {
        mark->row = row;
        mark->col = col;
        return true;
    }
    auto* mark = pool_new<PositionMark>(position_mark_pool);
    if (!mark) {
        panic(out_of_memory_message("MA1"));
        return false;
    }
    // The caller's name may be a temporary, as in handle_m, so the mark needs its own copy, which
    // lives as long as the pool.
    const char* copy = copy_text(position_mark_pool, to_lower(name));
    if (!copy) {
        panic(out_of_memory_message("MA2"));
        return false;
    }
    *mark = {window->kind, copy, row, col, nullptr};
    // Linking waits until both allocations have succeeded, so a failure leaves the list as it was.
    if (marks().last_mark) {
        marks().last_mark->next = mark;
    } else {
        marks().first_mark = mark;
    }
    marks().last_mark = mark;
    return true;
}

void release_position_marks() {
    pool_release(position_mark_pool);
    // The nodes went with the pool, so both ends must be cleared before the next search or append.
    marks().first_mark = marks().last_mark = nullptr;
}

DirectiveResult handle_m(WindowRecord*& current, ArgumentScanner& args) {
    args.first();
    std::string name = args.next();
    // A missing name, or one starting with a digit or sign, such as `5` or `+2`, is declined, and
    // the writer then shows the directive as text.
    if (name.empty() || is_digit(name[0]) || name[0] == '+' || name[0] == '-') {
        return DirectiveResult::not_handled;
    }
    record_mark(current, name);
    return DirectiveResult::handled;
}

}  // namespace tarvo::player
