/*
 * Maps each session text name to its wording for the edition in use. session_text() walks a
 * constant table from the top and takes the first row with the name; the row gives either a number
 * to look up with ui_string() or the built-in text. In the general edition the string table must
 * therefore be loaded before a numbered text is asked for. Texts come back unformatted: a %.2f or
 * %c in them is left for the caller to fill in.
 */
#include "player/menus/session_texts.h"

#include "player/menus/string_file.h"
#include "player/base/edition.h"

namespace tarvo::player {

namespace {

struct SessionTextRow {
    SessionText name;
    // A negative number means the text is built in for both editions, so russian_text is also what
    // the general edition shows for such a row.
    int string_number;
    const char* russian_text;
};

// The product word in seven rows of block letters, each row begun with tabs.
constexpr const char* block_letters =
    "\t ******    ***    *****   *     *   ***** \n"
    "\t    *     *   *   *    *  *     *  *     *\n"
    "\t    *    *     *  *    *  *     *  *     *\n"
    "\t    *    *******  *****    *   *   *     *\n"
    "\t    *    *     *  *   *    *   *   *     *\n"
    "\t    *    *     *  *    *    * *    *     *\n"
    "\t    *    *     *  *     *    *      ***** \n\n\n";

// The order of the rows does not matter to the lookup, but a name without a row yields an empty
// string and no compile error. In the texts, an escape such as \xB3 must not be followed directly
// by a hexadecimal digit, which C++ would read as part of it; here a space or another backslash
// ends each one.
constexpr SessionTextRow session_texts[] = {
    {SessionText::banner_letters, -1, block_letters},
    {SessionText::banner_title, -1, "\t\tTARVO - The Language Laboratory Lesson System\n"},
    {SessionText::banner_version, 68, "\t\t\t  Russian TARVO - D, version %.2f\n"},
    {SessionText::banner_maker_general, -1,
     "\t\t\tWritten for the language laboratory\n"
     "\t\t\tof a school that teaches languages\n"
     "\t\t\tby its teachers and their students.\n"
     "\t\t\tLessons are plain text: any editor\n"
     "\t\t\twill do to write a new one.\n\n"},
    {SessionText::banner_maker, -1,
     "\t\t\tWritten for the language laboratory\n"
     "\t\t\tof a school that teaches Russian\n"
     "\t\t\tby its teachers and their students.\n\n"},
    {SessionText::id_prompt, -1, "\t\t\t    TARVO ID: "},
    {SessionText::id_not_found_general, -1,
     "\n\t\tTARVO didn't find your name, please retype it!"},
    {SessionText::id_not_found, -1, "\n\t\tTarvo didn't find your name, please retype it!"},
    {SessionText::lesson_database_missing, -1, "CM1: TARVO cannot find the lesson database"},
    {SessionText::menu_greeting, 14, "Hello, <NAME>, and welcome to TARVO."},
    {SessionText::menu_request, 15, "Please select a lesson."},
    {SessionText::colour_menu_key, 17, "Change colors"},
    {SessionText::directory_description, 18, "Press ENTER to go into this directory"},
    {SessionText::up_description, 19, "Press ENTER to go up directory hierarchy"},
    {SessionText::directory_label, 20, "Tarvo directory for"},
    {SessionText::menu_help_arrows, 21, "          Move cursor with white arrow keys  "},
    {SessionText::menu_help_directories, 22,
     "    More choices in highlighted <BO><directories><BO>"},
    {SessionText::menu_help_exit, 23, "  \xB3  [Esc] key to exit TARVO         \n"},
    {SessionText::menu_help_select, 24, "  \xB3 Make selection with <\xC4\xD9 key       "},
    {SessionText::script_unreadable, -1, "Couldn't open file"},
    {SessionText::no_lessons_1, 76, "There are no Tarvo modules on this diskette."},
    {SessionText::no_lessons_2, 77, "Please try another diskette,  or use  F1"},
    {SessionText::no_lessons_3, 78, "to switch to other disk drive."},
    {SessionText::drive_title, 79, "DRIVE SELECTION"},
    {SessionText::drive_help_1, 80, "     Use arrow keys to select drive"},
    {SessionText::drive_help_2, 81, "      Make selection with <\xC4\xD9 key"},
    {SessionText::drive_help_3, 82, "          [ESC] key will exit"},
    {SessionText::drive_unreadable, -1, "<BO>Unable to read from drive %c:<BO>"},
    {SessionText::drive_window_missing, -1, "ML1"},
};

}  // namespace

std::string session_text(SessionText name) {
    for (const SessionTextRow& row : session_texts) {
        if (row.name != name) continue;
        // For example, menu_greeting has number 14: the general edition returns ui_string(14), the
        // Russian edition the greeting in the table.
        if (!is_russian_edition() && row.string_number >= 0) return ui_string(row.string_number);
        return row.russian_text;
    }
    return {};
}

}  // namespace tarvo::player
