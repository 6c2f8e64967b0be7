/*
 * Formats and takes apart the lines of a lesson capture file. A line's first character tells a
 * heading from a response, and the reading functions return views into the line given.
 */
#include "common/records/lesson_capture_file.h"

namespace tarvo::records {

std::string format_capture_heading(std::string_view task_heading) {
    std::string line(1, capture_heading_mark);
    line += task_heading;
    return line;
}

std::string format_capture_record(bool correct, std::string_view student_id,
                                  std::string_view answer) {
    std::string line;
    append_capture_record(line, correct, student_id, answer);
    return line;
}

// Adds no line end; the caller supplies it.
void append_capture_record(std::string& text, bool correct, std::string_view student_id,
                           std::string_view answer) {
    text += correct ? '+' : '-';
    text += ':';
    text += student_id;
    text += ':';
    text += answer;
}

bool is_capture_heading(std::string_view line) {
    return !line.empty() && line.front() == capture_heading_mark;
}

std::string_view capture_heading_text(std::string_view heading_line) {
    // The line must have passed is_capture_heading: substr(1) throws on an empty line, while a
    // lone `#` gives empty text.
    return heading_line.substr(1);
}

std::string_view capture_record_answer(std::string_view line) {
    auto first = line.find(':');
    if (first == std::string_view::npos) return {};
    auto second = line.find(':', first + 1);
    if (second == std::string_view::npos) return {};
    // Later colons belong to the answer: `+:AB1:x:y` gives `x:y`.
    return line.substr(second + 1);
}

}  // namespace tarvo::records
