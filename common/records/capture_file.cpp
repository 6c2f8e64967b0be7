/*
 * Writes and reads the colon-separated lines of capture files. The reader tells the two kinds
 * apart by the second field alone, so a lesson path has to begin with a backslash to be read back
 * as a header.
 */
#include "common/records/capture_file.h"

#include "common/records/fields.h"
#include "common/records/numbers.h"

namespace tarvo::records {

std::string format_capture_lesson_header(std::int64_t time, std::string_view lesson_path) {
    std::string line = std::to_string(time);
    line += ':';
    line += lesson_path;
    return line;
}

std::string format_captured_response(std::string_view task_name, bool correct,
                                     std::string_view answer) {
    std::string line(task_name);
    line += ':';
    line += correct ? '+' : '-';
    line += ':';
    line += answer;
    return line;
}

CaptureLine read_capture_line(std::string_view line) {
    CaptureLine result;
    FieldCursor fields(line);
    auto first = fields.next();
    auto second = fields.next();
    if (!first || !second) return result;
    if (second->front() == '\\') {
        result.kind = CaptureLine::Kind::lesson_header;
        result.lesson_path = *second;
        result.time = read_time(*first);
        return result;
    }
    // Taking the rest rather than one more field keeps colons in the answer: "T1:+:3:4" yields the
    // answer "3:4". Any sign other than a plus counts as not right.
    auto answer = fields.rest();
    if (!answer) return result;
    result.kind = CaptureLine::Kind::response;
    result.task_name = *first;
    result.correct = second->front() == '+';
    result.answer = *answer;
    return result;
}

}  // namespace tarvo::records
