#pragma once
// The screen texts of the display module: the colour menu's and the font
// loading's messages. Each names its general edition string (or -1 when the
// general edition has it built in as well) and the Russian edition's text.

#include <string>
#include <string_view>

namespace tarvo::player {

enum class DisplayText {
    colour_menu_title,
    normal_text_label,
    bold_text_label,
    underline_text_label,
    reverse_text_label,
    window_title_label,
    active_border_label,
    passive_border_label,
    change_background_help,
    change_foreground_help,
    next_item_help,
    ignore_changes_help,
    keep_changes_help,
    needs_ega,
    loader_missing,
    font_file_missing,
    font_unusable,
};

struct DisplayTextEntry {
    DisplayText name;
    int string_number;  // of the general edition's string file, or -1
    std::string_view russian;
};

// The text this edition shows (string file entries as they stand).
std::string display_text(DisplayText name);

}  // namespace tarvo::player
