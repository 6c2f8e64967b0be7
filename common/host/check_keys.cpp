/*
 * Lists the keys read from the keyboard as lines of text, each with its key word. run_check_keys
 * opens the terminal, which installs the machine, and closes it once show_key_words returns. In
 * between, show_key_words reads one key at a time, has check_keys_line turn its word into text and
 * draws that text cell by cell with write_text.
 */
#include "common/host/check_keys.h"

#include <cstdio>
#include <string_view>

#include "common/host/host_machine.h"
#include "common/host/signals.h"
#include "common/machine/bios_video.h"
#include "common/machine/machine.h"

namespace tarvo::machine {

namespace {

constexpr std::string_view title =
    "TARVO key check: press a key to see its key word. Press Esc twice to end.";
constexpr std::uint8_t title_attribute = 0x70;
constexpr std::uint8_t list_attribute = 0x07;
constexpr int first_list_row = 2;

// Names are matched on the whole word, so keys that share a high byte stay apart: 0x4700 is Home
// and 0x4737 is keypad 7.
struct KeyName {
    KeyWord key;
    std::string_view name;
};

// The keys the lesson player uses, by name.
// clang-format off
constexpr KeyName key_names[] = {
    {0x1C0D, "Enter"},        {0x011B, "Esc"},          {0x0E08, "Backspace"},
    {0x0F09, "Tab"},          {0x3920, "Space"},        {0x4700, "Home"},
    {0x4800, "Up"},           {0x4900, "PgUp"},         {0x4B00, "Left"},
    {0x4D00, "Right"},        {0x4F00, "End"},          {0x5000, "Down"},
    {0x5100, "PgDn"},         {0x5200, "Insert"},       {0x5300, "Delete"},
    {0x7300, "Ctrl+Left"},    {0x7400, "Ctrl+Right"},   {0x4E2B, "keypad +"},
    {0x4A2D, "keypad -"},     {0x372A, "keypad *"},     {0x352F, "keypad /"},
    {0x5230, "keypad 0"},     {0x4F31, "keypad 1"},     {0x5032, "keypad 2"},
    {0x5133, "keypad 3"},     {0x4B34, "keypad 4"},     {0x4C35, "keypad 5"},
    {0x4D36, "keypad 6"},     {0x4737, "keypad 7"},     {0x4838, "keypad 8"},
    {0x4939, "keypad 9"},     {0x532E, "keypad ."},     {0x2E03, "Ctrl+C"},
};
// clang-format on

void write_text(int row, int col, std::string_view text, std::uint8_t attribute) {
    // Nothing here wraps or clips at the right edge, so callers pass text that fits the row.
    for (char c : text) store_cell(row, col++, make_cell(static_cast<std::uint8_t>(c), attribute));
}

}  // namespace

std::string check_keys_line(KeyWord key) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(key));
    std::string line = hex;
    line += "  ";
    for (KeyName known : key_names) {
        if (known.key == key) return line + std::string(known.name);
    }
    for (int n = 1; n <= 10; ++n) {
        if (key == keys::function_key(n)) return line + "F" + std::to_string(n);
        if (key == keys::alt_function_key(n)) return line + "Alt+F" + std::to_string(n);
    }
    // Reached when no name matched. A character below 0x20 adds nothing, and the line then ends
    // with the two spaces after the word.
    std::uint8_t character = key_character(key);
    // Any other key shows the screen byte it types, in the screen's own glyph.
    if (character >= 0x20) line += static_cast<char>(character);
    return line;
}

void show_key_words() {
    // A scroll by 0 lines blanks the area: first the whole screen, then row 0 again in the title's
    // attribute.
    bios_scroll_up(0, list_attribute, 0, 0, screen_rows - 1, screen_columns - 1);
    bios_scroll_up(0, title_attribute, 0, 0, 0, screen_columns - 1);
    write_text(0, 1, title, title_attribute);
    bios_set_cursor_position(hidden_cursor_row, 0);
    int row = first_list_row;
    KeyWord previous = 0;
    for (;;) {
        KeyWord key = bios_read_key();
        // The first Esc is listed like other keys and the second returns unlisted. A key between
        // them overwrites `previous`, so the count starts again.
        if (key == keys::escape && previous == keys::escape) return;
        previous = key;
        // With 25 rows, rows 2 to 24 take 23 keys; the 24th scrolls the list up one line, leaves
        // the title in place and goes on the last row.
        if (row == screen_rows) {
            bios_scroll_up(1, list_attribute, first_list_row, 0, screen_rows - 1,
                           screen_columns - 1);
            row = screen_rows - 1;
        }
        write_text(row++, 1, check_keys_line(key), list_attribute);
    }
}

int run_check_keys(const HostOptions& options, CharacterSet set) {
    std::string error;
    if (!open_host_terminal(options, set, error)) {
        std::fprintf(stderr, "--check-keys: %s\n", error.c_str());
        return 1;
    }
    ignore_keyboard_break(true);  // Ctrl-C is one of the keys to check
    show_key_words();
    close_host_terminal();
    return 0;
}

}  // namespace tarvo::machine
