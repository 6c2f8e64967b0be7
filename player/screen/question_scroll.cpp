// scroll_question_window: the student reads back through the question window.
#include <algorithm>
#include <string>

#include "player/screen/popup_viewer.h"
#include "player/screen/screen_geometry.h"
#include "player/screen/text_writer.h"
#include "player/screen/viewer_keys.h"
#include "player/screen/window_system.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

// Extended codes some keyboards send for the grey Up and Down keys.
constexpr int grey_up_code = 117;
constexpr int grey_down_code = 96;

WindowRecord* scroll_help_line(const ScrollHelpText& help) {
    if (WindowRecord* line = find_window(WindowKind::scroll_help_line)) return line;
    WindowDescription description = bottom_line_window(WindowKind::scroll_help_line);
    // With this off, set_cursor never scrolls this one-row window, whatever row the cursor is put
    // on.
    description.follow_cursor = false;
    WindowRecord* line = create_window(description);
    if (!line) return nullptr;
    std::uint8_t passive = colour(machine::Attribute::passive_border);
    std::uint8_t active = colour(machine::Attribute::active_border);
    // The colour holds for the text written after it, so passive has to be selected again once the
    // key name is out in the active colour.
    set_attribute(line, passive);
    write_text(line, help.before_key);
    set_attribute(line, active);
    write_text(line, "[Esc]");
    set_attribute(line, passive);
    write_text(line, help.after_key);
    return line;
}

// The grey codes count only on extended keys: as plain characters 117 is the letter u and 96 the
// back quote. They are tested first, so they win over whatever scroll_key_of makes of them.
ScrollKey question_scroll_key(const ViewerKey& key) {
    if (key.extended && key.code == grey_up_code) return ScrollKey::up;
    if (key.extended && key.code == grey_down_code) return ScrollKey::down;
    return scroll_key_of(key);
}

void scroll_question(WindowRecord& window, ScrollKey key) {
    int page = window.inner_height;
    // Negative when the text is shorter than the window: 10 lines in 22 rows give -12. End
    // therefore clamps to 0, and Page Down finds first_shown already past it.
    int last_page = window.line_count - page;
    switch (key) {
        case ScrollKey::home: set_first_shown(&window, 0); break;
        case ScrollKey::up:
            if (window.first_shown > 0) scroll_back_one(&window);
            break;
        case ScrollKey::page_up:
            // set_first_shown redraws even when the line stays the same, so at the top the key is
            // dropped here.
            if (window.first_shown >= 1) {
                set_first_shown(&window, std::max(window.first_shown - page, 0));
            }
            break;
        case ScrollKey::end: set_first_shown(&window, std::max(last_page, 0)); break;
        case ScrollKey::down:
            if (window.first_shown + page < window.line_count) scroll_forward_one(&window);
            break;
        case ScrollKey::page_down:
            if (window.first_shown < last_page) {
                // Stops at the last full page: with 50 lines, 22 rows and first_shown 20, the
                // smaller of 42 and 28 is taken.
                set_first_shown(&window, std::min(window.first_shown + page, last_page));
            }
            break;
        case ScrollKey::none: break;
    }
}

}  // namespace

bool scroll_question_window(const ScrollHelpText& help) {
    WindowRecord* question = find_window(WindowKind::question_window);
    if (!question) return false;
    WindowRecord* help_line = scroll_help_line(help);
    show_window(help_line);
    // Code 224 introduces the grey keys on some keyboards; on this machine
    // they arrive as extended keys, so it is ignored like any other code.
    for (ViewerKey key = read_viewer_key(); key.extended || key.code != 27;
         key = read_viewer_key()) {
        scroll_question(*question, question_scroll_key(key));
    }
    hide_window(help_line);
    // The position does not change; the call is made for its scrolling. If the window follows its
    // cursor, a cursor on row 40 with rows 0 to 21 shown brings first_shown to 29.
    set_cursor(question, question->cursor_row, question->cursor_col);
    return true;
}

}  // namespace tarvo::player
