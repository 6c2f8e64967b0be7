/*
 * Shows a window in which the student picks a drive by arrow key or letter, and moves the session
 * to that drive once it proves readable. select_drive runs it all: find_drives probes the machine
 * for letters, the row helpers draw them in pages of eight, and the key loop keeps one index into
 * that list. drive_readable is the gate on Enter and tells an empty disk from a failing one. The
 * session is written only after the loop, so Esc leaves it as it was.
 */
#include "player/menus/drive_menu.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "common/machine/drives.h"
#include "common/machine/find_file.h"
#include "common/machine/keyboard.h"
#include "common/machine/machine.h"
#include "common/machine/services.h"
#include "lesson/panic.h"
#include "player/base/session.h"
#include "player/base/ui_text.h"
#include "player/directives/put_text.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

// The drives the window shows on its first row at a time: the eight that
// hold the selection, so every drive of the list can be chosen.
constexpr std::size_t shown_drives = 8;
// Marks beside the row when drives lie before or after the eight shown.
constexpr char earlier_drives = '\x11';
constexpr char later_drives = '\x10';
constexpr int scan_up = machine::key_scan(machine::keys::up);
constexpr int scan_down = machine::key_scan(machine::keys::down);
constexpr int scan_left = machine::key_scan(machine::keys::left);
constexpr int scan_right = machine::key_scan(machine::keys::right);

// The drives that can be selected, in order; the current drive stays current.
std::vector<char> find_drives() {
    machine::DriveTable& drives = machine::drive_table();
    char remembered = drives.current_drive();
    std::vector<char> found;
    for (int number = 0; number < 26; ++number) {
        char letter = static_cast<char>('A' + number);
        // Selecting a letter is the probe itself: it counts only if the table then reports that
        // letter as current. The list holds ascending capitals, which the letter search in
        // select_drive relies on.
        if (drives.select_drive(letter) && drives.current_drive() == letter)
            found.push_back(letter);
    }
    drives.select_drive(remembered);
    return found;
}

std::string drive_text(char letter) {
    return std::string(1, letter) + ":";
}

// Integer division rounds down to the page: selection 10 gives 10 / 8 * 8 = 8, so drives 8 to 15
// are shown.
std::size_t first_shown_of(std::size_t selection) {
    return selection / shown_drives * shown_drives;
}

void draw_drive(WindowRecord* window, std::size_t index, char letter, bool selected) {
    // Each drive takes four columns after a margin of four, as in draw_drive_row: index 10 is
    // third on its page, at column (10 - 8) * 4 + 4 = 12.
    set_cursor(window, 0, static_cast<int>(index - first_shown_of(index)) * 4 + 4);
    put_text(window, selected ? "<RV>" + drive_text(letter) + "<RV>" : drive_text(letter));
}

// Row 0: the eight drives that hold the selection, the selected one in
// reverse video, and a mark on each side where more drives lie.
void draw_drive_row(WindowRecord* window, const std::vector<char>& drives, std::size_t selection) {
    std::size_t first = first_shown_of(selection);
    std::string row(1, ' ');
    row += first > 0 ? earlier_drives : ' ';
    row += "  ";
    for (std::size_t i = first; i < first + shown_drives; ++i) {
        row += i < drives.size() ? drive_text(drives[i]) + "  " : "    ";
    }
    row += "  ";
    row += first + shown_drives < drives.size() ? later_drives : ' ';
    set_cursor(window, 0, 0);
    put_text(window, row);
    draw_drive(window, selection, drives[selection], true);
}

// Also called to wipe the unreadable-drive message from row 1; the help texts follow from where it
// leaves the cursor.
void draw_rule(WindowRecord* window) {
    set_cursor(window, 1, 0);
    put_text(window, std::string(40, '\xC4') + "\r\n");
}

// Waits until a key is there, without taking it.
void wait_for_a_key() {
    machine::Machine& machine = machine::the_machine();
    machine::present_screen();
    while (machine.keys.empty()) {
        // A failed wait with nothing queued ends the loop, which could otherwise spin for ever
        // when no keys can come.
        if (!machine.keyboard->wait_for_keys(machine.keys, -1) && machine.keys.empty()) return;
    }
}

}  // namespace

bool drive_readable(char letter) {
    // A critical error left from an earlier call would make an empty disk look unreadable below.
    machine::clear_critical_error();
    std::string pattern = drive_text(letter) + "*.*";
    std::string name;
    std::uint16_t attribute = machine::attribute_directory;
    if (machine::find_file(pattern.c_str(), name, attribute)) return true;
    if (machine::critical_error_recorded()) return false;
    // Nothing was found and no critical error arose: running out of files means an empty disk,
    // while another error means the search itself failed.
    return machine::find_file_error() == machine::DosError::no_more_files;
}

void select_drive(Session& session) {
    std::vector<char> drives = find_drives();
    std::string title = ui_text(UiText::drive_title);
    WindowRecord* window = create_window({.kind = WindowKind::drive_window,
                                          .frame = Frame::with_title,
                                          .title = title.c_str(),
                                          .top = 5,
                                          .left = 20,
                                          .height = 7,
                                          .width = 42,
                                          .cursor = CursorStyle::block});
    if (!window) {
        panic(out_of_memory_message(ui_text(UiText::drive_window_missing)));
        return;
    }
    // The row drawing and the modulo steps below need at least one drive.
    if (drives.empty()) {
        destroy_window(window);
        return;
    }
    draw_drive_row(window, drives, 0);
    draw_rule(window);
    put_text(window, ui_text(UiText::drive_help_1) + "\r\n");
    put_text(window, ui_text(UiText::drive_help_2) + "\r\n");
    put_text(window, ui_text(UiText::drive_help_3));
    show_window(window);

    std::size_t selection = 0;
    bool chosen = false;
    for (;;) {
        int key = machine::dos_read_char();
        if (key == 27) break;
        if (key == 13) {
            if (drive_readable(drives[selection])) {
                machine::drive_table().select_drive(drives[selection]);
                chosen = true;
                break;
            }
            set_cursor(window, 1, 6);
            char message[64];
            std::snprintf(message, sizeof message, ui_text(UiText::drive_unreadable).c_str(),
                          drives[selection]);
            put_text(window, message);
            wait_for_a_key();
            draw_rule(window);
            continue;
        }
        // Kept to see whether the move leaves the page: going from index 7 to 8 changes the first
        // shown from 0 to 8 and needs the whole row, otherwise redrawing two drives is enough.
        const std::size_t was_first = first_shown_of(selection);
        draw_drive(window, selection, drives[selection], false);
        if (key == 0) {
            int scan = machine::dos_read_char();
            if (scan == scan_up || scan == scan_right) {
                selection = (selection + 1) % drives.size();
            } else if (scan == scan_left || scan == scan_down) {
                // Adding the size before taking one keeps the unsigned index from wrapping: with 3
                // drives, 0 goes to (0 + 3 - 1) % 3 = 2.
                selection = (selection + drives.size() - 1) % drives.size();
            }
        } else {
            for (std::size_t i = 0; i < drives.size(); ++i) {
                if (std::toupper(key) == drives[i]) selection = i;
            }
        }
        if (first_shown_of(selection) != was_first) {
            draw_drive_row(window, drives, selection);
        } else {
            draw_drive(window, selection, drives[selection], true);
        }
    }
    destroy_window(window);
    // The loop has already made the drive current in the drive table, which must come before
    // asking for the current lesson directory.
    if (chosen) {
        session.current_drive = drive_text(drives[selection]);
        session.current_directory = machine::current_lesson_directory();
    }
}

}  // namespace tarvo::player
