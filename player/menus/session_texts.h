#pragma once
// The screen texts of the sign-in, the lesson menu and the drive window:
// one row per text, with its number in the general edition's string file
// (-1 when the text is built in) and the Russian edition's built-in text.

#include <string>

namespace tarvo::player {

enum class SessionText {
    banner_letters,
    banner_title,
    banner_version,           // the version label (the Russian text is a format)
    banner_maker_general,     // the general edition's maker lines
    banner_maker,             // the Russian edition's maker lines
    id_prompt,
    id_not_found_general,     // the general edition's retry message
    id_not_found,             // the Russian edition's retry message
    lesson_database_missing,  // CM1
    menu_greeting,
    menu_request,
    colour_menu_key,
    directory_description,
    up_description,
    directory_label,
    menu_help_arrows,
    menu_help_directories,
    menu_help_exit,    // the Russian text is the whole line
    menu_help_select,  // the Russian text is the whole line
    script_unreadable,
    no_lessons_1,
    no_lessons_2,
    no_lessons_3,
    drive_title,
    drive_help_1,
    drive_help_2,
    drive_help_3,
    drive_unreadable,      // a format with the drive letter
    drive_window_missing,  // ML1, shown with the out-of-memory suffix
};

// The general edition: string `number` of the string file, or the built-in
// text of a row without a number. The Russian edition: the built-in text.
std::string session_text(SessionText name);

}  // namespace tarvo::player
