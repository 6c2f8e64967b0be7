#pragma once
// The player's screen texts by name. Each text is a string of the general
// edition's string file and a text built into the Russian edition, or a text
// built into both; a caller asks for the name and never for the edition.

#include <span>
#include <string>
#include <string_view>

namespace tarvo::player {

// One name per row of the table in ui_text.cpp.
enum class UiText {
    // The task run loop's refusals on the message line.
    cannot_pass,
    too_early,
    already_given,
    cannot_give_up,
    attempt_limit,
    // The phrase files of praise and censure.
    praise_phrase_file,
    censure_phrase_file,
    // Shown when the student gives up.
    remaining_answers,
    correct_answer,
    // The answer editor.
    answer_too_long,
    time_expired,
    exit_confirm_key,
    exit_confirm_key_other,
    exit_question,
    key_help_first_half,
    key_help_second_half,
    key_help_cyrillic_first_half,
    // The lesson's windows and prompts.
    lesson_prompt,
    directions_title,
    question_heading,
    score_prompt,
    default_student_name,
    scroll_help_start,
    scroll_help_end,
    // The general edition's score summary box.
    summary_lesson,
    summary_right_in_all,
    summary_first_try,
    summary_second_try,
    summary_third_try,
    summary_weighted,
    summary_passed_first,
    summary_passed_second,
    summary_failed_first,
    summary_failed_second,
    summary_failed_third,
    summary_failed_fourth,
    summary_prompt,
    // The accent composition lines of the string file.
    composition_base_letters,
    composition_keys,
    composition_composed_letters,
    // The banner of the sign-in.
    banner_letters,
    banner_title,
    banner_version,
    version_number,
    banner_maker,
    id_prompt,
    id_not_found,
    lesson_database_missing,  // CM1
    // The lesson menu.
    menu_greeting,
    menu_request,
    colour_menu_key,
    directory_description,
    up_description,
    directory_label,
    menu_help_arrows,
    menu_help_directories,
    menu_help_exit,
    menu_help_select,
    script_unreadable,
    no_lessons_1,
    no_lessons_2,
    no_lessons_3,
    // The drive window.
    drive_title,
    drive_help_1,
    drive_help_2,
    drive_help_3,
    drive_unreadable,      // a format with the drive letter
    drive_window_missing,  // ML1, shown with the out-of-memory suffix
    // The colour menu.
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
    // The Cyrillic font's loading.
    needs_ega,
    loader_missing,
    font_file_missing,  // a format with the file name
    font_unusable,
    // The session recorder's messages.
    rc1_records_not_found,
    rc3_record_file,
    rc4_answers_at_start,
    rc5_records_at_exit,
    rc6_session_at_exit,
    rc7_records_at_lesson_end,
    rc8_session_at_lesson_end,
    rc9_completed_lesson,
    rc10_answers_at_lesson_end,
    rc11_roll_book_not_found,
    rc12_roll_book_not_opened,
    rc14_log_file,
    lb1_completed_list,  // shown with the out-of-memory suffix
    // The lesson's sound.
    sound_unavailable,  // followed by the reason in brackets
    speaking_help,
    recording_now,
    take_recorded,
    record_first,
    cannot_record,
    recording_not_kept,
};

// A row of the table: the string-file number (no_string_number for a text
// the file does not carry), the built-in text (nullptr for a text only the
// general edition shows) and, for a text the file does not carry, the
// general edition's own built-in text where it differs (nullptr: the same).
inline constexpr int no_string_number = -1;
struct UiTextRow {
    UiText name;
    int string_number;
    const char* russian_text;
    const char* general_text = nullptr;
};

// The text of `name` in the current edition: the general edition's string of
// the file (or, for a row without one, its built-in text); the Russian
// edition's built-in text. A name without a row reads as empty.
const std::string& ui_text(UiText name);

// The same with a layout around a string of the file: a built-in text
// carries its own layout, a string of the file is written bare.
struct FileStringFrame {
    std::string_view before;
    std::string_view after;
};
std::string ui_text(UiText name, FileStringFrame frame);

// The string-file number of `name`, or no_string_number.
int ui_text_string_number(UiText name);
// The built-in text of `name` in the current edition ("" without one): what
// is shown before any string file is read.
const char* ui_text_built_in(UiText name);

// Every row, for the checks of the table.
std::span<const UiTextRow> ui_text_rows();

}  // namespace tarvo::player
