/*
 * Looks up a screen text by name in one constant table and picks its source for the running
 * edition: the text in the table or a numbered string from ui_string.
 */
#include "player/display/display_texts.h"

#include "player/base/ui_strings.h"
#include "player/base/edition.h"

namespace tarvo::player {

namespace {

constexpr DisplayTextEntry display_texts[] = {
    {DisplayText::colour_menu_title, 0, "COLOR MENU"},
    {DisplayText::normal_text_label, 1, "Normal text    "},
    {DisplayText::bold_text_label, 2, "Bold text      "},
    {DisplayText::underline_text_label, 3, "Underlined text"},
    {DisplayText::reverse_text_label, 4, "Reverse text   "},
    {DisplayText::window_title_label, 5, "Window title   "},
    {DisplayText::active_border_label, 6, "Active border  "},
    {DisplayText::passive_border_label, 7, "Passive border "},
    {DisplayText::change_background_help, 8, "  Change background"},
    {DisplayText::change_foreground_help, 9, "  Change foreground"},
    {DisplayText::next_item_help, 10, "+-  Next/last item"},
    {DisplayText::ignore_changes_help, 11, "F9  Done, ignore changes"},
    {DisplayText::keep_changes_help, 12, "F10 Done, keep changes"},
    {DisplayText::needs_ega, -1,
     "LB2: This version of TARVO requires an Enhanced Graphics Adapter"},
    {DisplayText::loader_missing, -1, "LB3: Loadfont is not installed"},
    {DisplayText::font_file_missing, -1, "LB4: TARVO cannot find font file %s"},
    {DisplayText::font_unusable, -1, "LB6: TARVO cannot use the right font"},
};

}  // namespace

std::string display_text(DisplayText name) {
    for (const DisplayTextEntry& entry : display_texts) {
        if (entry.name != name) continue;
        // A negative number takes the table's text in both editions, while 0 is a real string
        // number. So colour_menu_title gives ui_string(0) in the general edition, and needs_ega
        // gives the table's text in either.
        if (is_russian_edition() || entry.string_number < 0) return std::string(entry.russian);
        return ui_string(entry.string_number);
    }
    // A name without an entry gives an empty text, not an error.
    return {};
}

}  // namespace tarvo::player
