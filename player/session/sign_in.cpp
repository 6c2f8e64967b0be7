/*
 * Draws the banner and runs a small line editor on it until the typed ID matches a roll book entry
 * or comes back empty. sign_in calls show_banner once, then loops over read_id and the roll book
 * lookup, passing the same window throughout so that echo, retry message and cursor share one
 * prompt. An empty string is the one signal for giving up, whether it comes from a bare Enter or
 * from a keyboard that is gone.
 */
#include "player/session/sign_in.h"

#include "common/machine/keyboard.h"
#include "common/machine/machine.h"
#include "common/machine/services.h"
#include "lesson/edition.h"
#include "player/base/ui_text.h"
#include "player/menus/string_file.h"
#include "player/recorder/session_record.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

constexpr int scan_left = machine::key_scan(machine::keys::left);
constexpr int escape = 27;

// A keyboard that can never give a key again (a closed terminal) answers
// Esc for ever; the field then counts as left empty, so the player ends
// instead of waiting at the banner for ever.
bool keyboard_gone() {
    machine::Machine& machine = machine::the_machine();
    return machine.keys.empty() && !machine.keyboard->wait_for_keys(machine.keys, 0) &&
           machine.keys.empty();
}

// The strings of the file leave out the layout the built-in line carries.
std::string version_line() {
    return ui_text(UiText::banner_version, {"\t\t\t", ""}) + ui_text(UiText::version_number) + "\n";
}

std::string banner_text() {
    return "\n\n\n" + ui_text(UiText::banner_letters) + ui_text(UiText::banner_title) +
           version_line() + "\n\n" + ui_text(UiText::banner_maker) + ui_text(UiText::id_prompt);
}

std::string retry_message() {
    return ui_text(UiText::id_not_found);
}

}  // namespace

int id_prompt_row() {
    return is_russian_edition() ? 20 : 22;
}

// A banner that already exists is cleared and redrawn, not created again; null means no window
// could be made.
WindowRecord* show_banner() {
    WindowRecord* banner = find_window(WindowKind::banner);
    if (!banner) {
        banner = create_window({.kind = WindowKind::banner,
                                .frame = Frame::none_too,
                                .top = 0,
                                .left = 0,
                                .height = 25,
                                .width = 80,
                                .cursor = CursorStyle::underline});
    }
    if (!banner) return nullptr;
    clear_window(banner);
    write_text(banner, banner_text());
    set_cursor(banner, id_prompt_row(), id_prompt_column);
    show_window(banner);
    return banner;
}

std::string read_id(int limit, WindowRecord* window) {
    std::string id;
    for (;;) {
        place_cursor(window);
        int key = machine::dos_read_char();
        if (key == 13 || key == 10) return id;
        // A zero announces an extended key whose scan code is the next read. That read must happen
        // even for keys that are ignored, or the scan code would pass for a typed character.
        if (key == 0) {
            if (machine::dos_read_char() != scan_left) continue;
            key = 8;
        }
        if (key == 8) {
            if (!id.empty()) {
                id.pop_back();
                write_text(window, "\b \b");
            }
            continue;
        }
        // Esc from a live keyboard falls through to the next test and is dropped, since 27 is
        // below 32.
        if (key == escape && keyboard_gone()) return {};
        if (key < 32) continue;
        // With a limit of 50 the 51st character only rings the bell; Enter and Backspace were
        // handled above and still work.
        if (static_cast<int>(id.size()) >= limit) {
            machine::ring_bell();
            continue;
        }
        id += static_cast<char>(key);
        write_text(window, std::string(1, static_cast<char>(key)));
    }
}

bool sign_in(Session& session) {
    WindowRecord* banner = show_banner();
    for (;;) {
        place_cursor(banner);
        std::string id = read_id(student_id_limit, banner);
        session.student_id = id;
        machine::hide_cursor();
        if (id.empty()) return false;
        if (std::optional<RollBookEntry> entry = find_in_roll_book(id)) {
            // The entry can only turn logging on: a flag already set in the session stays set.
            if (entry->log_answers) session.log_answers = true;
            session.entry = std::move(*entry);
            return true;
        }
        // The rejected ID is erased first; the cursor then returns to the start of the message, so
        // the next ID is typed over it.
        set_cursor(banner, id_prompt_row(), id_prompt_column);
        erase(banner, EraseMode::to_end_of_line);
        write_text(banner, retry_message());
        set_cursor(banner, id_prompt_row(), id_prompt_column);
    }
}

}  // namespace tarvo::player
