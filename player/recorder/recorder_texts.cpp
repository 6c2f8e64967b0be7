/*
 * Turns a RecorderText into the message on the panic screen. The enum value picks a row of the
 * table, the row's text becomes the message, and panic shows it.
 */
#include "player/recorder/recorder_texts.h"

#include <array>

#include "player/base/panic.h"

namespace tarvo::player {

namespace {

// In the order of RecorderText.
constexpr std::array<RecorderTextRow, 13> rows = {{
    {"RC1", -1, "RC1: TARVO cannot find its records"},
    {"RC3", -1, "RC3: TARVO cannot open record file"},
    {"RC4", -1, "RC4: TARVO may not be able to record your answers"},
    {"RC5", -1, "RC5: TARVO cannot find its records"},
    {"RC6", -1, "RC6: TARVO may not have recorded your session"},
    {"RC7", -1, "RC7: TARVO cannot find its records"},
    {"RC8", -1, "RC8: TARVO may not have recorded your session"},
    {"RC9", -1, "RC9: Your completed lesson may not be recorded"},
    {"RC10", -1, "RC10: TARVO may not have recorded your answers"},
    {"RC11", -1, "RC11: TARVO cannot find the roll book"},
    {"RC12", -1, "RC12: TARVO cannot open the roll book"},
    {"RC14", -1, "RC14: TARVO cannot open your log file"},
    // Shown with the out-of-memory suffix.
    {"LB1", -1, "LB1"},
}};

}  // namespace

const RecorderTextRow& recorder_text_row(RecorderText text) {
    // The enum value is the index, with no range check, so rows and RecorderText must change
    // together. The index is not the RC number: rc4_answers_at_start has the value 2 and
    // rc14_log_file the value 11.
    return rows[static_cast<std::size_t>(text)];
}

std::string recorder_message(RecorderText text) {
    const RecorderTextRow& row = recorder_text_row(text);
    // LB1 is the one row whose text is not a whole message; out_of_memory_message completes it.
    if (text == RecorderText::lb1_completed_list) return out_of_memory_message(row.russian);
    return std::string(row.russian);
}

void show_recorder_message(RecorderText text) {
    panic(recorder_message(text));
}

}  // namespace tarvo::player
