/*
 * Draws the lesson menu and runs its key loop until the student picks a lesson, changes directory
 * or drive, or leaves. The draw functions find their windows by kind and do nothing when one is
 * absent; choose_lesson highlights the selected entry, shows its description, reads a key and acts
 * on it. It works on a list scanned beforehand and never rescans: go_into and select_drive change
 * the session, and the returned choice tells the caller to build a new list.
 */
#include "player/menus/lesson_menu.h"

#include <cstdio>

#include "common/machine/keyboard.h"
#include "common/machine/person_text_file.h"
#include "common/machine/services.h"
#include "player/base/session.h"
#include "player/base/ui_text.h"
#include "player/directives/put_text.h"
#include "player/directives/text_width.h"
#include "player/display/colour_menu.h"
#include "player/menus/drive_menu.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

using machine::Attribute;

constexpr int description_row = 5;
constexpr int scan_f1 = machine::key_scan(machine::keys::f1);
constexpr int scan_f2 = machine::key_scan(machine::keys::function_key(2));
constexpr int scan_up = machine::key_scan(machine::keys::up);
constexpr int scan_down = machine::key_scan(machine::keys::down);
constexpr int scan_left = machine::key_scan(machine::keys::left);
constexpr int scan_right = machine::key_scan(machine::keys::right);

std::uint8_t colour(Attribute which) {
    return machine::video_settings().attribute(which);
}

WindowRecord* menu_window() {
    return find_window(WindowKind::menu_window);
}

// Displays that have the colour menu.
bool has_colour_menu() {
    int type = machine::video_settings().display_type;
    return type == 1 || type == 3 || type == 5;
}

void write_centred(WindowRecord* window, int row, const std::string& text) {
    // A 20-wide text in a window 78 wide starts at column (78 - 20) / 2 = 29.
    set_cursor(window, row, (window->inner_width - text_width(window, text)) / 2);
    put_text(window, text);
}

// How many entries the grid has room for in the menu window.
int drawn_entries(const WindowRecord* window, const LessonList& list) {
    // The smallest of three limits wins: the list, max_drawn_entries and the room below
    // grid_top_row. With an inner height of 20 there are 11 rows and room for 55, so a list of 60
    // draws 55.
    int rows = window->inner_height - grid_top_row;
    int room = rows > 0 ? rows * grid_columns : 0;
    int count = static_cast<int>(list.size());
    if (count > max_drawn_entries) count = max_drawn_entries;
    return count < room ? count : room;
}

std::uint8_t entry_colour(const LessonEntry& entry) {
    if (entry.is_directory()) return colour(Attribute::bold_text);
    if (entry.completed) return colour(Attribute::underline_text);
    return colour(Attribute::normal_text);
}

// The entry at its grid place; the names are written as they stand.
void draw_entry(WindowRecord* window, const LessonList& list, int index, std::uint8_t attribute) {
    if (index >= drawn_entries(window, list)) return;
    const LessonEntry& entry = list[static_cast<std::size_t>(index)];
    // Entries run along the rows: index 7 goes to row 9 + 7 / 5 = 10 and column 1 + 2 * 15 = 31.
    set_cursor(window, grid_top_row + index / grid_columns,
               1 + (index % grid_columns) * grid_column_width);
    set_attribute(window, attribute);
    write_text(window, entry.is_directory() ? "<" + entry.name + ">" : entry.name);
    set_attribute(window, colour(Attribute::normal_text));
}

// The cursor is put back at the end, so the caller's position survives. The 78 blanks cover the
// longest script title: 79 characters read, less the leading C.
void show_description(WindowRecord* window, const std::string& description) {
    int row = window->cursor_row;
    int col = window->cursor_col;
    set_cursor(window, description_row, 0);
    put_text(window, std::string(78, ' '));
    set_cursor(window, description_row,
               (window->inner_width - static_cast<int>(description.size())) / 2);
    put_text(window, description);
    set_cursor(window, row, col);
}

// The first line of a lesson script, at most this many characters.
constexpr std::size_t title_line_room = 79;

// The first line of a lesson script, read as the lesson itself is (a UTF-8
// title in the edition's letters).
bool first_script_line(const std::string& path, std::string& line) {
    machine::PersonTextFile script = machine::PersonTextFile::open(path);
    if (!script) return false;
    // When no line comes back the script still counts as opened, with an empty line, so
    // describe_entry falls back on the entry's name.
    if (script.next(line, title_line_room, machine::LongLine::cut) != machine::LineRead::line) {
        line.clear();
    }
    return true;
}

void go_into(Session& session, const LessonEntry& entry) {
    std::string& directory = session.current_directory;
    if (entry.is_up_entry()) {
        // Cutting at the last backslash turns "\A\B" into "\A" and "\A" into the empty string,
        // which stands for the root; a path without a backslash becomes empty too.
        std::size_t cut = directory.rfind('\\');
        directory.resize(cut == std::string::npos ? 0 : cut);
    } else {
        directory += "\\" + entry.name;
    }
}

// Needs a list with at least one entry: with last at -1 the left arrow would give a negative
// index, so choose_lesson checks before it calls.
int moved(int selection, int last, int scan) {
    switch (scan) {
        case scan_up: return selection >= grid_columns ? selection - grid_columns : selection;
        case scan_down:
            // Going down past the end returns to the top of the same column: with last = 11, 8 + 5
            // = 13 is too far, so 8 % 5 = 3. Going up stops in the first row instead.
            return selection + grid_columns > last ? selection % grid_columns
                                                   : selection + grid_columns;
        case scan_left: return selection == 0 ? last : selection - 1;
        case scan_right: return selection == last ? 0 : selection + 1;
        default: return selection;
    }
}

}  // namespace

void draw_menu_header() {
    WindowRecord* window = menu_window();
    if (!window) return;
    set_attribute(window, colour(Attribute::normal_text));
    write_centred(window, 0, ui_text(UiText::menu_greeting));
    write_centred(window, 1, ui_text(UiText::menu_request));
    if (has_colour_menu()) {
        write_centred(window, 3, "F2 - " + ui_text(UiText::colour_menu_key));
    }
}

void draw_menu_help() {
    WindowRecord* help = find_window(WindowKind::menu_help_lines);
    if (!help) return;
    const machine::VideoSettings& video = machine::video_settings();
    std::uint8_t normal = video.attribute(Attribute::normal_text);
    // Written in the passive border's colour, to which the toggles return too.
    help->plain_text = Attribute::passive_border;
    set_attribute(help, video.attribute(Attribute::passive_border));
    set_cursor(help, 0, 0);
    // The strings of the file leave out the separators the built-in lines carry.
    put_text(help, ui_text(UiText::menu_help_arrows));
    put_text(help, ui_text(UiText::menu_help_exit, {"    \xB3  ", "\n"}));
    put_text(help, ui_text(UiText::menu_help_directories));
    put_text(help, ui_text(UiText::menu_help_select, {"  \xB3 ", ""}));
    // The plain colour goes back along with the attribute, so later text in this window does not
    // return to the border's colour.
    help->plain_text = Attribute::normal_text;
    set_attribute(help, normal);
}

void draw_lesson_list(const Session& session, const LessonList& list) {
    WindowRecord* window = menu_window();
    if (!window) return;
    set_attribute(window, colour(Attribute::normal_text));
    // The erase runs from the cursor to the end of the window, so the cursor is placed first; row
    // 5 is left for choose_lesson to rewrite.
    set_cursor(window, 6, 0);
    set_first_shown(window, 0);
    erase(window, EraseMode::to_end_of_window);
    if (list.empty()) {
        // With no entry to describe, the description row is cleared as well, so the erase starts
        // one row higher.
        set_cursor(window, 5, 0);
        set_first_shown(window, 0);
        erase(window, EraseMode::to_end_of_window);
        put_text(window, "\r\n\t" + ui_text(UiText::no_lessons_1) + "\r\n");
        put_text(window, "\t" + ui_text(UiText::no_lessons_2) + "\r\n");
        put_text(window, "\t\t" + ui_text(UiText::no_lessons_3) + "\r\n");
        return;
    }
    set_cursor(window, 7, 8);
    set_attribute(window, colour(Attribute::bold_text));
    // Written as they stand: a directory holds backslashes.
    write_text(window, ui_text(UiText::directory_label) + ": " + session.current_drive + " " +
                           session.current_directory);
    set_attribute(window, colour(Attribute::normal_text));
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        draw_entry(window, list, i, entry_colour(list[static_cast<std::size_t>(i)]));
    }
}

std::string describe_entry(const Session& session, const LessonEntry& entry) {
    // An up entry is a directory too, so it has to be tested first.
    if (entry.is_up_entry()) return ui_text(UiText::up_description);
    if (entry.is_directory()) return ui_text(UiText::directory_description);
    std::string line;
    if (!first_script_line(
            session.current_drive + session.current_directory + "\\" + entry.name + ".LSN", line)) {
        return ui_text(UiText::script_unreadable);
    }
    if (line.empty() || line[0] != 'C') return entry.name;
    // The line starts with 'C', so a last non-blank exists and end is never npos. "CFirst steps  "
    // becomes "First steps", and a line holding just the C gives an empty description.
    std::size_t end = line.find_last_not_of(" \t");
    line.resize(end + 1);
    return line.substr(1);
}

void open_colour_menu_from_lesson_menu() {
    colour_menu();
}

MenuChoice choose_lesson(Session& session, const LessonList& list, std::string& name) {
    WindowRecord* window = menu_window();
    const int last = static_cast<int>(list.size()) - 1;
    // Outside the lesson database's root the list opens with an up entry, so the selection starts
    // on the entry after it when there is one.
    int selection = list.size() >= 2 ? 1 : 0;
    for (;;) {
        if (!list.empty() && window) {
            const LessonEntry& entry = list[static_cast<std::size_t>(selection)];
            draw_entry(window, list, selection, colour(Attribute::reverse_text));
            show_description(window, describe_entry(session, entry));
        }
        int key = machine::dos_read_char();
        // The highlight goes before the key is handled, so each way out leaves the grid in its
        // plain colours.
        if (!list.empty() && window) {
            draw_entry(window, list, selection,
                       entry_colour(list[static_cast<std::size_t>(selection)]));
        }
        if (key == 13) {
            if (list.empty()) continue;
            const LessonEntry& entry = list[static_cast<std::size_t>(selection)];
            if (entry.is_directory()) {
                go_into(session, entry);
                return MenuChoice::directory_changed;
            }
            name = entry.name;
            return MenuChoice::lesson_chosen;
        }
        if (key == 27) return MenuChoice::leave;
        if (key != 0) continue;
        // An extended key arrives as 0 and then its scan code; the second read must follow at
        // once, or the scan code would be taken for a character.
        int scan = machine::dos_read_char();
        if (scan == scan_f1) {
            select_drive(session);
            // Returned after Esc in the drive window too; the caller then scans the same directory
            // again.
            return MenuChoice::directory_changed;
        }
        if (scan == scan_f2) {
            if (has_colour_menu()) {
                open_colour_menu_from_lesson_menu();
                // On a CGA the colour menu leaves the menu to be drawn again.
                if (machine::video_settings().display_type == 1) {
                    draw_menu_header();
                    draw_menu_help();
                    draw_lesson_list(session, list);
                }
            }
            continue;
        }
        if (!list.empty()) selection = moved(selection, last, scan);
    }
}

}  // namespace tarvo::player
