// The panic screen: window 17 with its fixed text, and the message row.
#include "player/screen/panic_screen.h"

#include <cstring>
#include <string>
#include <string_view>

#include "common/machine/keyboard.h"
#include "common/machine/report.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

constexpr int message_row = 3;
constexpr int blanked_columns = 49;
// The message row holds one line of the window's text: at most this many cells.
constexpr std::size_t longest_message = max_stored_cells;

// The fixed text, in the order it is written; the marked parts carry the
// emphasis mark around Esc and go through the marked-text writer given.
struct FixedText {
    bool marked;
    const char* text;
};
constexpr FixedText fixed_texts[] = {
    {false, "\n             Tarvo is panicked because\n\n"},
    {false, "\n"},
    {false, "\n\n +   Please write down the  error message on the line above\n"},
    {false, "     and show it to the monitor on duty or your instructor.\n\n"},
    {true,
     " +   Please exit  completely from Tarvo  (with the \x02"
     "Esc\x02 key)\n"},
    {false, "     and start over.\n\n"},
    {true,
     "                   Press \x02"
     "Esc\x02 to continue"},
};

WindowRecord* panic_window() {
    return find_window(WindowKind::panic_window);
}

// The message as one row of the window: a control character would move the
// cursor or change the window, so it shows as a blank.
std::string as_one_row(std::string_view message) {
    std::string row(message.substr(0, longest_message));
    for (char& c : row) {
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    return row;
}

// The suffix's own copy lives in pool 17 with the panic window's lines, as
// the pool table accounts for it. Messages are formed from the constant, which
// no release of pool 17 can take away.
void make_suffix_copy() {
    auto* copy = static_cast<char*>(
        pool_alloc(line_pool(WindowKind::panic_window), out_of_memory_suffix.size() + 1));
    if (copy) std::memcpy(copy, out_of_memory_suffix.data(), out_of_memory_suffix.size());
}

void show_in_panic_window(std::string_view message) {
    machine::keyboard_flush();
    WindowRecord* window = panic_window();
    set_cursor(window, message_row, 0);
    write_text(window, std::string(blanked_columns, ' '));
    set_cursor(window, message_row, 0);
    write_text(window, as_one_row(message));
    // Only 49 columns are blanked: what an earlier, longer message left
    // beyond this one is cut off too.
    erase(window, EraseMode::to_end_of_line);
    show_window(window);
    while (machine::key_character(machine::bios_read_key()) != 27) {
    }
    hide_window(window);
}

}  // namespace

void prepare_panic_screen(const MarkedTextWriter& write_marked) {
    WindowRecord* window = panic_window();
    if (!window) {
        window = create_window({.kind = WindowKind::panic_window,
                                .frame = Frame::plain,
                                .top = 4,
                                .left = 8,
                                .height = 15,
                                .width = 63,
                                .cursor = CursorStyle::not_placed});
    }
    if (window) {
        clear_window(window);
    } else {
        pool_release(line_pool(WindowKind::panic_window));
    }
    for (const FixedText& part : fixed_texts) {
        if (part.marked) {
            write_marked(window, part.text);
        } else {
            write_text(window, part.text);
        }
    }
    // The message row gets its cells now: the panic screen is where running
    // out of memory is reported, so showing a message must never need memory.
    set_cursor(window, message_row, 0);
    write_text(window, std::string(blanked_columns, ' '));
    make_suffix_copy();
    set_panic_display(show_in_panic_window);
    machine::set_failure_reporter([](std::string_view message) { panic(message); });
}

}  // namespace tarvo::player
