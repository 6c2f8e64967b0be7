#pragma once
// The messages of the session recorder. Both editions show them alike and
// neither takes them from the string file.

#include <string>
#include <string_view>

namespace tarvo::player {

enum class RecorderText {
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
    lb1_completed_list,
};

// One row of a screen-text table: the text's name, its string number in the
// string file (-1: built in for both editions) and the Russian edition's text.
struct RecorderTextRow {
    std::string_view name;
    int string_number;
    std::string_view russian;
};

const RecorderTextRow& recorder_text_row(RecorderText text);
// The message as the panic screen shows it (LB1 with the out-of-memory suffix).
std::string recorder_message(RecorderText text);
// Shows the message on the panic screen.
void show_recorder_message(RecorderText text);

}  // namespace tarvo::player
