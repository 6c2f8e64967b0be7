// popup_view: an author window shown for reading and scrolling.
#include "player/screen/popup_viewer.h"

#include <algorithm>

#include "player/screen/screen_geometry.h"
#include "player/screen/viewer_keys.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

// The D window shows at most this many lines of its text.
constexpr int d_window_most_lines = 15;

bool dismisses(const ViewerKey& key) {
    return !key.extended &&
           (key.code == '\r' || key.code == '\n' || key.code == 27 || key.code == ' ');
}

// The D window is sized to its text and, unless the D directive fixed its
// row, stands at the bottom of the screen, above the prompt line.
void fit_d_window(WindowRecord& window, bool row_fixed) {
    int lines = std::min(window.line_count, d_window_most_lines);
    int top = row_fixed ? window.top : message_row - 1 - lines;
    move_window(&window, top, window.left, lines + 2, window.width);
}

// The bottom row belongs to the lesson prompt line.
void keep_above_prompt_line(WindowRecord& window) {
    if (window.top + window.height <= bottom_row) return;
    int top = window.height < machine::screen_rows ? bottom_row - window.height : 0;
    move_window(&window, top, window.left, window.height, window.width);
}

void scroll_popup(WindowRecord& window, ScrollKey key) {
    int page = window.inner_height;
    switch (key) {
        case ScrollKey::home: set_first_shown(&window, 0); break;
        case ScrollKey::up: scroll_back_one(&window); break;
        case ScrollKey::page_up:
            set_first_shown(&window, std::max(window.first_shown - page, 0));
            break;
        case ScrollKey::end: set_first_shown(&window, window.line_count - page); break;
        case ScrollKey::down: scroll_forward_one(&window); break;
        case ScrollKey::page_down:
            set_first_shown(&window, std::min(window.first_shown + page, window.line_count - page));
            break;
        case ScrollKey::none: break;
    }
}

}  // namespace

bool popup_view(WindowRecord* window, const PopupShowing& showing) {
    if (!window) return false;
    const KeptText& kept = showing.kept;
    if (window->line_count == 0 && !kept.waiting) return false;
    window->has_content = false;
    if (window->kind == WindowKind::d_window) fit_d_window(*window, showing.d_row_fixed);
    keep_above_prompt_line(*window);

    WindowRecord* key_help = find_window(WindowKind::key_help_line);
    WindowRecord* prompt = find_window(WindowKind::lesson_prompt_line);
    hide_window(key_help);
    show_window(window);
    if (kept.waiting && kept.write) kept.write(*window);
    show_window(prompt);
    for (ViewerKey key = read_viewer_key(); !dismisses(key); key = read_viewer_key()) {
        if (showing.scrolls) scroll_popup(*window, scroll_key_of(key));
    }
    hide_window(window);
    hide_window(prompt);
    show_window(key_help);
    make_active(find_window(WindowKind::question_window));
    return true;
}

}  // namespace tarvo::player
