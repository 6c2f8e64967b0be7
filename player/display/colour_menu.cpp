/*
 * Lets the user change the colours of seven screen items from a small window and see each change
 * at once. colour_menu opens and draws the window, saves the present colours and hands over to
 * run_menu, which applies each step directly to the shared video settings or, where there are
 * palette settings, to the palette table and its registers. Keeping the colours is therefore a
 * plain return, while giving up copies the saved ones back. The copy has to be taken before the
 * first key is read.
 */
#include "player/display/colour_menu.h"

#include <string>

#include "common/machine/keyboard.h"
#include "player/base/ui_text.h"
#include "player/display/colour_settings.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

namespace keys = machine::keys;

constexpr int menu_top = 5;
constexpr int menu_left = 16;
constexpr int menu_height = 12;
constexpr int menu_width = 48;
// Positions inside the window. Between labels and help there are 18 columns (3 to 20); a longer
// label would run into the help text on the rows they share.
constexpr int label_col = 3;
constexpr int help_col = 21;
constexpr int cursor_col = 1;

// The window rows of the seven items; row 5 is left blank between them.
constexpr std::array<int, colour_items> item_rows = {1, 2, 3, 4, 6, 7, 8};

// The item number is the index here, in item_rows and in colour_item_attributes, so an item that
// is added or moved needs the same place in all three. A list that is too short still compiles and
// is filled up with zeros.
constexpr std::array<UiText, colour_items> item_labels = {
    UiText::normal_text_label,    UiText::bold_text_label,    UiText::underline_text_label,
    UiText::reverse_text_label,   UiText::window_title_label, UiText::active_border_label,
    UiText::passive_border_label,
};

// What the menu saved when it was opened.
struct SavedColours {
    std::array<std::uint8_t, 8> attributes{};
    PaletteTable palette{};
};

std::uint8_t item_attribute(int item) {
    return machine::video_settings().attribute(colour_item_attributes[item]);
}

// Leaves the window's cursor and attribute changed, so each piece of text sets its own and
// run_menu places the cursor again.
void write_at(WindowRecord* menu, int row, int col, std::uint8_t attribute,
              const std::string& text) {
    set_cursor(menu, row, col);
    set_attribute(menu, attribute);
    write_text(menu, text);
}

void draw_labels(WindowRecord* menu) {
    for (int item = 0; item < colour_items; ++item) {
        write_at(menu, item_rows[item], label_col, item_attribute(item),
                 ui_text(item_labels[item]));
    }
}

void draw_help(WindowRecord* menu) {
    std::uint8_t normal = item_attribute(0);
    // The up and down arrows, then the left and right arrows of the PC set.
    std::string background_help = "\x18\x19" + ui_text(UiText::change_background_help);
    std::string foreground_help =
        std::string("\\") + '\x1B' + '\x1A' + ui_text(UiText::change_foreground_help);
    write_at(menu, 1, help_col, normal, background_help);
    write_at(menu, 2, help_col, normal, foreground_help);
    write_at(menu, 3, help_col, normal, ui_text(UiText::next_item_help));
    write_at(menu, 6, help_col, normal, ui_text(UiText::ignore_changes_help));
    write_at(menu, 7, help_col, normal, ui_text(UiText::keep_changes_help));
}

// CGA: the background counts modulo 8, the foreground modulo 16, and the
// blink bit is cleared.
void change_attribute(int item, int background_step, int foreground_step) {
    // Adding 8 and 16 keeps the sums from going negative, as % would keep the sign. Foreground 0
    // with step -1 gives 15, and background 7 with step 1 gives 0. Attribute 0x17 with a
    // foreground step of 1 becomes 0x18.
    std::uint8_t attribute = item_attribute(item);
    int background = ((attribute >> 4 & 0x07) + background_step + 8) % 8;
    int foreground = ((attribute & 0x0F) + foreground_step + 16) % 16;
    machine::video_settings().set_attribute(
        colour_item_attributes[item], static_cast<std::uint8_t>(background << 4 | foreground));
}

// EGA/VGA: the entries count modulo 64, and both of the item's registers are
// loaded, so every window in the item's colours changes at once.
void change_palette(int item, int background_step, int foreground_step) {
    PaletteTable& table = palette_table();
    std::uint8_t& background = table[background_entry(item)];
    std::uint8_t& foreground = table[foreground_entry(item)];
    // Wraps in both directions: 0 with step -1 gives 63, and 63 with step 1 gives 0. The table is
    // changed first because set_palette_register is given only the entry number, not the colour.
    background = static_cast<std::uint8_t>((background + background_step + 64) % 64);
    foreground = static_cast<std::uint8_t>((foreground + foreground_step + 64) % 64);
    set_palette_register(foreground_entry(item));
    set_palette_register(background_entry(item));
}

// Puts back only the half that the menu can have changed; the test is the same one that run_menu
// uses to choose between palette and attributes.
void restore(const SavedColours& saved) {
    if (has_palette_settings()) {
        palette_table() = saved.palette;
        // The menu changes only entries 1 to 14; registers 0 and 15 stay the display's.
        for (int i = 1; i <= 14; ++i) set_palette_register(i);
    } else {
        machine::video_settings().attributes = saved.attributes;
    }
}

enum class MenuKey { next, previous, up, down, right, left, keep, ignore, other };

// The character is tested first, which finds `+`, `-` and Esc (27). Arrows and function keys are
// recognised by the whole key word.
MenuKey menu_key(machine::KeyWord key) {
    switch (machine::key_character(key)) {
        case '+': return MenuKey::next;
        case '-': return MenuKey::previous;
        case 27: return MenuKey::ignore;
        default: break;
    }
    switch (key) {
        case keys::up: return MenuKey::up;
        case keys::down: return MenuKey::down;
        case keys::right: return MenuKey::right;
        case keys::left: return MenuKey::left;
        case keys::f10: return MenuKey::keep;
        default: break;
    }
    if (key == keys::function_key(9)) return MenuKey::ignore;
    return MenuKey::other;
}

// Runs the keys until F9, F10 or Esc.
void run_menu(WindowRecord* menu, const SavedColours& saved) {
    int item = 0;
    for (;;) {
        // Set on every turn, because redrawing the labels moves the cursor away from the chosen
        // item. It is visible only while a key is awaited.
        set_cursor(menu, item_rows[item], cursor_col);
        place_cursor(menu);
        machine::KeyWord key = machine::bios_read_key();
        machine::hide_cursor();
        int background_step = 0;
        int foreground_step = 0;
        switch (menu_key(key)) {
            // Both directions wrap around the seven items: next from 6 gives 0, and previous from
            // 0 gives 6. The `continue` belongs to the outer loop, so moving to another item skips
            // the colour change below.
            case MenuKey::next: item = (item + 1) % colour_items; continue;
            case MenuKey::previous: item = (item + colour_items - 1) % colour_items; continue;
            case MenuKey::up: background_step = 1; break;
            case MenuKey::down: background_step = -1; break;
            case MenuKey::right: foreground_step = 1; break;
            case MenuKey::left: foreground_step = -1; break;
            case MenuKey::keep: return;
            case MenuKey::ignore: restore(saved); return;
            case MenuKey::other: continue;
        }
        if (has_palette_settings()) {
            change_palette(item, background_step, foreground_step);
        } else {
            // Characters already on the screen keep the attribute they were written with, so the
            // labels must be written again to show the change. A palette change recolours them
            // without that.
            change_attribute(item, background_step, foreground_step);
            draw_labels(menu);
        }
    }
}

}  // namespace

void colour_menu() {
    if (!has_colour_settings()) return;
    // Held in a variable because create_window is given only a pointer to the characters, which
    // must stay valid during the call.
    const std::string title = ui_text(UiText::colour_menu_title);
    WindowRecord* menu = find_window(WindowKind::colour_menu);
    if (!menu) {
        menu = create_window({.kind = WindowKind::colour_menu,
                              .frame = Frame::with_title,
                              .title = title.c_str(),
                              .top = menu_top,
                              .left = menu_left,
                              .height = menu_height,
                              .width = menu_width,
                              .cursor = CursorStyle::underline,
                              .follow_cursor = false});
    }
    // If the window cannot be created, the menu ends before any colour is touched.
    if (!menu) return;
    clear_window(menu);
    show_window(menu);
    draw_labels(menu);
    draw_help(menu);
    // Both halves are saved whatever the display; restore picks the one that applies.
    SavedColours saved{machine::video_settings().attributes, palette_table()};
    run_menu(menu, saved);
    destroy_window(menu);
}

}  // namespace tarvo::player
