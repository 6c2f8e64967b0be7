#pragma once
// Lesson capture files `\tarvo\capture\...` (see lesson_capture_path), one per
// lesson: for each task with captured responses a heading `#<task heading>`,
// the script's task line after its `#` exactly as written, then one line per
// response `<sign>:<id>:<answer>`, sorted by answer. Written by capupdate,
// read by capupdate and qtally.

#include <string>
#include <string_view>

namespace tarvo::records {

inline constexpr char capture_heading_mark = '#';

std::string format_capture_heading(std::string_view task_heading);
std::string format_capture_record(bool correct, std::string_view student_id,
                                  std::string_view answer);
// The same line appended to `text`, for a writer that builds a whole file.
void append_capture_record(std::string& text, bool correct, std::string_view student_id,
                           std::string_view answer);

bool is_capture_heading(std::string_view line);
// The text after a heading's `#`.
std::string_view capture_heading_text(std::string_view heading_line);
// The answer of a response line: the text after its second colon (empty when
// the line has fewer than two colons).
std::string_view capture_record_answer(std::string_view line);

}  // namespace tarvo::records
