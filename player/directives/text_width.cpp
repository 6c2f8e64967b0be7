/*
 * Measures marked-up text in one walk from left to right: a plain character counts one column, a
 * backslash pair counts by its second character, and a directive counts the width of the field it
 * inserts. For example `a\<b` takes 3 columns. The walk ends early at a NUL, at a directive
 * without a closing `>`, or at a switch away from the author window, because what follows is not
 * part of this line.
 */
#include "player/directives/text_width.h"

#include <optional>

#include "player/directives/arguments.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_table.h"
#include "player/directives/insert_fields.h"
#include "player/screen/window_record.h"

namespace tarvo::player {

namespace {

// The cast matters where char is signed: codes from 128 up would be negative there, compare below
// a space and count nothing.
bool counts_a_column(char c) {
    return static_cast<unsigned char>(c) >= ' ';
}

// The window a window switch at `keyword` goes to (F10 is found through F1);
// none for a name that is no window's.
std::optional<WindowKind> switch_target_kind(int found, std::string_view keyword) {
    // One slot can stand for several names in this range, so the index comes from the keyword
    // itself and not from the slot.
    if (found >= slot::directions && found < slot::d_window) {
        int index = parse_window_name(ArgumentScanner(keyword).first());
        if (index < 0) return std::nullopt;
        return author_window_kind(index);
    }
    return window_of_slot(found);
}

// What a directive adds; `ends` when it switches away from an author window.
int directive_width(const WindowRecord* window, int found, std::string_view keyword, bool& ends) {
    switch (found) {
        case slot::name: return static_cast<int>(student_name().size());
        case slot::n: return number_field_width();
        case slot::fill: {
            ArgumentScanner args(keyword);
            return read_fill_field(args).width;
        }
        case slot::last: {
            ArgumentScanner args(keyword);
            AnswerField field = read_last_field(args);
            return field.present ? field.width : 0;
        }
        case slot::cor: {
            ArgumentScanner args(keyword);
            return read_cor_field(args, false).width;
        }
        default: break;
    }
    // A switch to the window the text is already in adds nothing and the walk goes on. A name that
    // is no window's gives an empty optional, which is unequal to every kind, so it ends the width
    // too.
    if (found >= slot::first_window_switch && found <= slot::last_window_switch && window &&
        is_author_window(*window) && switch_target_kind(found, keyword) != window->kind) {
        ends = true;
    }
    return 0;
}

}  // namespace

int text_width(const WindowRecord* window, std::string_view text) {
    int width = 0;
    std::size_t at = 0;
    while (at < text.size() && text[at] != '\0') {
        char c = text[at];
        if (c == '\\') {
            // A backslash at the very end counts nothing; `at` then passes the size and the loop
            // test stops the walk.
            if (at + 1 < text.size() && counts_a_column(text[at + 1])) ++width;
            at += 2;
            continue;
        }
        if (c != '<') {
            if (counts_a_column(c)) ++width;
            ++at;
            continue;
        }
        std::size_t keyword = keyword_start(text, at);
        std::string_view rest = text.substr(keyword);
        int found = find_directive_slot(rest);
        if (!directive_allowed(found, window) || found == slot::bla || found == slot::ce) {
            ++width;  // shown literally: the `<` and what follows count as text
            ++at;
            continue;
        }
        bool ends = false;
        width += directive_width(window, found, rest, ends);
        if (ends) break;
        // The directive's width is already added here, so an unclosed field still counts while the
        // text behind it does not.
        std::size_t close = text.find('>', keyword);
        if (close == std::string_view::npos) break;
        at = close + 1;
    }
    return width;
}

}  // namespace tarvo::player
