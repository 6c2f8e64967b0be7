/*
 * Turns a UiText name into the text the player shows. The name is looked up in one constant table
 * of rows; then the edition, the row's string number and the count of loaded strings decide
 * whether the string table or the row's built-in text supplies it. That choice is made afresh at
 * each call, so the general edition must load its strings before it asks: until then a row
 * numbered 86 or lower reads as empty, not as its built-in text.
 */
#include "player/base/ui_text.h"

#include <vector>

#include "lesson/edition.h"
#include "player/base/ui_strings.h"

namespace tarvo::player {

namespace {

constexpr int none = no_string_number;

// The product word in seven rows of block letters, each row begun with tabs.
constexpr const char* block_letters =
    "\t ******    ***    *****   *     *   ***** \n"
    "\t    *     *   *   *    *  *     *  *     *\n"
    "\t    *    *     *  *    *  *     *  *     *\n"
    "\t    *    *******  *****    *   *   *     *\n"
    "\t    *    *     *  *   *    *   *   *     *\n"
    "\t    *    *     *  *    *    * *    *     *\n"
    "\t    *    *     *  *     *    *      ***** \n\n\n";

// The banner's lines about the maker, one set per edition.
constexpr const char* general_maker_lines =
    "\t\t\tWritten for the language laboratory\n"
    "\t\t\tof a school that teaches languages\n"
    "\t\t\tby its teachers and their students.\n"
    "\t\t\tLessons are plain text: any editor\n"
    "\t\t\twill do to write a new one.\n\n";
// Sits in the third column of the banner_maker row, with general_maker_lines in the fourth. That
// row has no string number, so the edition alone picks between the two.
constexpr const char* russian_maker_lines =
    "\t\t\tWritten for the language laboratory\n"
    "\t\t\tof a school that teaches Russian\n"
    "\t\t\tby its teachers and their students.\n\n";

// The player's screen texts. To add one: a name in UiText (ui_text.h), and a
// row here, {UiText::name, the string-file number or `none`, the Russian
// edition's built-in text or nullptr, and for a row without a number the
// general edition's own built-in text where it differs}. A string-file number
// is the number the string has in userint.ini; a row without one shows its
// built-in text in both editions. Built-in texts are written as the screen
// shows them (code page 437 bytes as \x escapes).
// clang-format off
constexpr UiTextRow rows[] = {
    {UiText::cannot_pass,                  33,   "You cannot pass this"},
    {UiText::too_early,                    31,   "You haven't made enough attempts to giveup"},
    {UiText::already_given,                61,   "You have given this answer already"},
    {UiText::cannot_give_up,               54,   "You cannot give up on this"},
    {UiText::attempt_limit,                51,   "You reached the limit on the number of attempts"},
    {UiText::praise_phrase_file,           43,   "Correct"},
    {UiText::censure_phrase_file,          44,   "Incorrect"},
    {UiText::remaining_answers,            49,   "\n   REMAINING ANSWERS:\n"},
    {UiText::correct_answer,               48,   "\n   CORRECT ANSWER:\n"},
    {UiText::answer_too_long,              50,   "<BEEP>Your answer is too long"},
    {UiText::time_expired,                 75,   "<BEEP>TIME HAS EXPIRED"},
    {UiText::exit_confirm_key,             52,   "y"},
    {UiText::exit_confirm_key_other,       53,   "Y"},
    {UiText::exit_question,                34,   " Really exit?  (y/n) "},
    {UiText::key_help_first_half,          55,   "[E] <RV>   F1   \xB3 F2 to Russian \xB3 F6 Giveup "},
    {UiText::key_help_second_half,         57,   "<RV>\xB3 F9 Directions \xB3 +/- Pass \xB3 Esc Exit   "},
    {UiText::key_help_cyrillic_first_half, none, "[R] <RV> F1 \xF2\xE8  \xB3 F2 to English \xB3 F6 Giveup "},
    {UiText::lesson_prompt,                29,   "<BO>Press SPACE bar to continue<BO>"},
    {UiText::directions_title,             73,   "Directions"},
    {UiText::question_heading,             74,   "\n Question "},
    {UiText::score_prompt,                 72,   "\t\t\tPress any key to receive score"},
    {UiText::default_student_name,         71,   "TARVO User"},
    {UiText::scroll_help_start,            69,   "     Scrolling - use white arrow keys to scroll - "},
    {UiText::scroll_help_end,              70,   " to finish scrolling      "},
    {UiText::summary_lesson,               36,   nullptr},
    {UiText::summary_right_in_all,         86,   nullptr},
    {UiText::summary_first_try,            37,   nullptr},
    {UiText::summary_second_try,           38,   nullptr},
    {UiText::summary_third_try,            39,   nullptr},
    {UiText::summary_weighted,             40,   nullptr},
    {UiText::summary_passed_first,         62,   nullptr},
    {UiText::summary_passed_second,        63,   nullptr},
    {UiText::summary_failed_first,         64,   nullptr},
    {UiText::summary_failed_second,        65,   nullptr},
    {UiText::summary_failed_third,         66,   nullptr},
    {UiText::summary_failed_fourth,        67,   nullptr},
    {UiText::summary_prompt,               42,   "         Press the ESC key to continue             "},
    {UiText::composition_base_letters,     83,   nullptr},
    {UiText::composition_keys,             84,   nullptr},
    {UiText::composition_composed_letters, 85,   nullptr},
    {UiText::banner_letters,               none, block_letters},
    {UiText::banner_title,                 none, "\t\tTARVO - The Language Laboratory Lesson System\n"},
    {UiText::banner_version,               68,   "\t\t\t  Russian TARVO - D, version "},
    {UiText::version_number,               none, "2.23", "2.51"},
    {UiText::banner_maker,                 none, russian_maker_lines, general_maker_lines},
    {UiText::id_prompt,                    none, "\t\t\t    TARVO ID: "},
    {UiText::id_not_found,                 none, "\n\t\tTarvo didn't find your name, please retype it!",
                                                 "\n\t\tTARVO didn't find your name, please retype it!"},
    {UiText::lesson_database_missing,      none, "CM1: TARVO cannot find the lesson database"},
    {UiText::menu_greeting,                14,   "Hello, <NAME>, and welcome to TARVO."},
    {UiText::menu_request,                 15,   "Please select a lesson."},
    {UiText::colour_menu_key,              17,   "Change colors"},
    {UiText::directory_description,        18,   "Press ENTER to go into this directory"},
    {UiText::up_description,               19,   "Press ENTER to go up directory hierarchy"},
    {UiText::directory_label,              20,   "Tarvo directory for"},
    {UiText::menu_help_arrows,             21,   "          Move cursor with white arrow keys  "},
    {UiText::menu_help_directories,        22,   "    More choices in highlighted <BO><directories><BO>"},
    {UiText::menu_help_exit,               23,   "  \xB3  [Esc] key to exit TARVO         \n"},
    {UiText::menu_help_select,             24,   "  \xB3 Make selection with <\xC4\xD9 key       "},
    {UiText::script_unreadable,            none, "Couldn't open file"},
    {UiText::no_lessons_1,                 76,   "There are no Tarvo modules on this diskette."},
    {UiText::no_lessons_2,                 77,   "Please try another diskette,  or use  F1"},
    {UiText::no_lessons_3,                 78,   "to switch to other disk drive."},
    {UiText::drive_title,                  79,   "DRIVE SELECTION"},
    {UiText::drive_help_1,                 80,   "     Use arrow keys to select drive"},
    {UiText::drive_help_2,                 81,   "      Make selection with <\xC4\xD9 key"},
    {UiText::drive_help_3,                 82,   "          [ESC] key will exit"},
    {UiText::drive_unreadable,             none, "<BO>Unable to read from drive %c:<BO>"},
    {UiText::drive_window_missing,         none, "ML1"},
    {UiText::colour_menu_title,            0,    "COLOR MENU"},
    {UiText::normal_text_label,            1,    "Normal text    "},
    {UiText::bold_text_label,              2,    "Bold text      "},
    {UiText::underline_text_label,         3,    "Underlined text"},
    {UiText::reverse_text_label,           4,    "Reverse text   "},
    {UiText::window_title_label,           5,    "Window title   "},
    {UiText::active_border_label,          6,    "Active border  "},
    {UiText::passive_border_label,         7,    "Passive border "},
    {UiText::change_background_help,       8,    "  Change background"},
    {UiText::change_foreground_help,       9,    "  Change foreground"},
    {UiText::next_item_help,               10,   "+-  Next/last item"},
    {UiText::ignore_changes_help,          11,   "F9  Done, ignore changes"},
    {UiText::keep_changes_help,            12,   "F10 Done, keep changes"},
    {UiText::needs_ega,                    none,
     "LB2: This version of TARVO requires an Enhanced Graphics Adapter"},
    {UiText::loader_missing,               none, "LB3: Loadfont is not installed"},
    {UiText::font_file_missing,            none, "LB4: TARVO cannot find font file %s"},
    {UiText::font_unusable,                none, "LB6: TARVO cannot use the right font"},
    {UiText::rc1_records_not_found,        none, "RC1: TARVO cannot find its records"},
    {UiText::rc3_record_file,              none, "RC3: TARVO cannot open record file"},
    {UiText::rc4_answers_at_start,         none, "RC4: TARVO may not be able to record your answers"},
    {UiText::rc5_records_at_exit,          none, "RC5: TARVO cannot find its records"},
    {UiText::rc6_session_at_exit,          none, "RC6: TARVO may not have recorded your session"},
    {UiText::rc7_records_at_lesson_end,    none, "RC7: TARVO cannot find its records"},
    {UiText::rc8_session_at_lesson_end,    none, "RC8: TARVO may not have recorded your session"},
    {UiText::rc9_completed_lesson,         none, "RC9: Your completed lesson may not be recorded"},
    {UiText::rc10_answers_at_lesson_end,   none, "RC10: TARVO may not have recorded your answers"},
    {UiText::rc11_roll_book_not_found,     none, "RC11: TARVO cannot find the roll book"},
    {UiText::rc12_roll_book_not_opened,    none, "RC12: TARVO cannot open the roll book"},
    {UiText::rc14_log_file,                none, "RC14: TARVO cannot open your log file"},
    {UiText::lb1_completed_list,           none, "LB1"},
    {UiText::sound_unavailable,            87,   "The sound cannot be played"},
    {UiText::speaking_help,                88,
     "F8 Record/Stop \xB3 F3 Hear yourself \xB3 F7 Hear the model \xB3 \x11\xC4\xD9 Keep it"},
    {UiText::recording_now,                89,   "<BO>Recording<BO> - speak now, F8 stops"},
    {UiText::take_recorded,                90,   "Recorded: F3 hear it, F8 record again, \x11\xC4\xD9 keep it"},
    {UiText::record_first,                 91,   "Record your answer first: F8 starts the recording"},
    {UiText::cannot_record,                92,   "TARVO cannot record here: this task is passed over"},
    {UiText::recording_not_kept,           93,   "TARVO could not keep your recording"},
};
// clang-format on

const UiTextRow* find_row(UiText name) {
    // The first row with the name wins, so a second row for the same name would never be read. The
    // order of the rows has no other effect on the lookup.
    for (const UiTextRow& row : rows) {
        // The address points into the constant table itself, not at a copy: built_in_string
        // depends on that to work out the row's position, and the pointer stays good for the whole
        // run.
        if (row.name == name) return &row;
    }
    // Reached by a name that was added to UiText without a row here. Nothing stops that at compile
    // time, so each caller tests for nullptr and falls back to an empty text or to `none`.
    return nullptr;
}

// Picks the row's own text for an edition without looking at the string file. The fourth column
// counts only in the general edition and only where it is filled: version_number gives "2.51"
// there and "2.23" in the Russian edition, while cannot_pass gives its one text in both. A row
// with neither, such as summary_lesson, gives "" and not nullptr, so the result can always be made
// into a std::string.
const char* built_in_text(const UiTextRow& row, Edition edition) {
    if (edition == Edition::general && row.general_text) return row.general_text;
    return row.russian_text ? row.russian_text : "";
}

// The built-in texts as strings, made once per edition, so every text can be
// handed out by reference like the strings of the file.
const std::string& built_in_string(const UiTextRow& row) {
    auto made_for = [](Edition edition) {
        std::vector<std::string> made;
        // One string is made for every row, the empty ones included, so that a string's index
        // equals its row's index in the table. Skipping a row would shift all the texts after it.
        for (const UiTextRow& each : rows) made.emplace_back(built_in_text(each, edition));
        return made;
    };
    // Both lists are built at the first call, whichever edition is current, and are not changed
    // afterwards. References into them therefore last until the program ends, unlike references
    // into the string table, which end when that table is replaced.
    static const std::vector<std::string> general = made_for(Edition::general);
    static const std::vector<std::string> russian = made_for(Edition::russian);
    // The edition is asked for at every call and not kept in a static, so a change of edition
    // takes effect with the next text.
    const std::vector<std::string>& strings =
        current_edition() == Edition::general ? general : russian;
    // The row's distance from the start of the table is its index: already_given, the third row,
    // gives 2. This holds only for a reference to an element of `rows`; a copy of a row would make
    // the subtraction meaningless.
    return strings[static_cast<std::size_t>(&row - rows)];
}

// Tells whether the string table, and not the built-in text, supplies the row. Both forms of
// ui_text ask this, so they agree on the source of a text.
bool from_string_file(const UiTextRow& row) {
    // The marker `none` is ruled out here, before the number is compared with anything. In the
    // Russian edition the numbers are ignored altogether, because its string table stays empty.
    if (current_edition() != Edition::general || row.string_number == none) return false;
    // Numbers up to 86 go to the file even when it lacks them, and then read as empty. Later
    // numbers must be present: with 87 strings loaded, 0 to 86, sound_unavailable (87) fails 87 <
    // 87 and shows its built-in text; with 88 loaded it comes from the file.
    return row.string_number <= last_string_of_older_files || row.string_number < ui_string_count();
}

}  // namespace

// The reference may lead into the string table or into the built-in lists. A caller that keeps the
// text beyond a call to set_ui_strings or reset_ui_strings needs its own copy.
const std::string& ui_text(UiText name) {
    static const std::string empty;
    const UiTextRow* row = find_row(name);
    if (!row) return empty;
    return from_string_file(*row) ? ui_string(row->string_number) : built_in_string(*row);
}

// Puts the frame's two parts around the text only when it comes from the string file. A built-in
// text is returned bare, since it is already written with its own spacing and line ends.
std::string ui_text(UiText name, FileStringFrame frame) {
    const UiTextRow* row = find_row(name);
    // A name without a row also goes this way, and the plain ui_text answers it with an empty
    // string.
    if (!row || !from_string_file(*row)) return ui_text(name);
    // A string the file lacks, numbered 86 or lower, still gets its frame: the result is then
    // `before` and `after` with nothing between them.
    return std::string(frame.before) + ui_string(row->string_number) + std::string(frame.after);
}

// Gives the number as the table has it, whatever the edition and the strings loaded. A number in
// the result does not mean that ui_text reads the file: 87 is returned even when the built-in text
// is shown. `none` stands both for a row without a number and for a name without a row.
int ui_text_string_number(UiText name) {
    const UiTextRow* row = find_row(name);
    return row ? row->string_number : none;
}

// Passes over the string file even where ui_text would use it, but still follows the current
// edition. The result is never nullptr and points at constant text, so it stays valid when the
// string table is replaced.
const char* ui_text_built_in(UiText name) {
    const UiTextRow* row = find_row(name);
    return row ? built_in_text(*row, current_edition()) : "";
}

// A view of the constant table in its written order, not a copy. Its text columns may hold
// nullptr, which built_in_text would have turned into "", so a reader of the rows has to check
// them.
std::span<const UiTextRow> ui_text_rows() {
    return rows;
}

}  // namespace tarvo::player
