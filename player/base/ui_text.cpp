#include "player/base/ui_text.h"

#include <vector>

#include "player/base/edition.h"
#include "player/base/ui_strings.h"

namespace tarvo::player {

namespace {

constexpr int none = no_string_number;

// The player's screen texts. To add one: a name in UiText (ui_text.h), and a
// row here, {UiText::name, the string-file number or `none`, the Russian
// edition's built-in text or nullptr}. A string-file number is the number the
// string has in userint.ini; a row without one shows its built-in text in
// both editions. Built-in texts are written as the screen shows them (code
// page 437 bytes as \x escapes).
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
};
// clang-format on

const UiTextRow* find_row(UiText name) {
    for (const UiTextRow& row : rows) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// The built-in texts as strings, made once, so every text can be handed out
// by reference like the strings of the file.
const std::string& built_in_string(const UiTextRow& row) {
    static const std::vector<std::string> strings = [] {
        std::vector<std::string> made;
        for (const UiTextRow& each : rows)
            made.emplace_back(each.russian_text ? each.russian_text : "");
        return made;
    }();
    return strings[static_cast<std::size_t>(&row - rows)];
}

bool from_string_file(const UiTextRow& row) {
    return current_edition() == Edition::general && row.string_number != none;
}

}  // namespace

const std::string& ui_text(UiText name) {
    static const std::string empty;
    const UiTextRow* row = find_row(name);
    if (!row) return empty;
    return from_string_file(*row) ? ui_string(row->string_number) : built_in_string(*row);
}

std::string ui_text(UiText name, FileStringFrame frame) {
    const UiTextRow* row = find_row(name);
    if (!row || !from_string_file(*row)) return ui_text(name);
    return std::string(frame.before) + ui_string(row->string_number) + std::string(frame.after);
}

int ui_text_string_number(UiText name) {
    const UiTextRow* row = find_row(name);
    return row ? row->string_number : none;
}

const char* ui_text_built_in(UiText name) {
    const UiTextRow* row = find_row(name);
    return row && row->russian_text ? row->russian_text : "";
}

std::span<const UiTextRow> ui_text_rows() {
    return rows;
}

}  // namespace tarvo::player
