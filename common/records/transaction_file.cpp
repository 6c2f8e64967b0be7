/*
 * Formats the lines of a session's transaction file and reads them back, telling their kinds apart
 * by the number of fields alone.
 */
#include "common/records/transaction_file.h"

#include "common/records/fields.h"
#include "common/records/numbers.h"

namespace tarvo::records {

std::string format_time_line(std::int64_t time) {
    return std::to_string(time);
}

// The path is written as it is, so a colon in it would shift the fields on reading;
// is_recordable_lesson_path rules that out.
std::string format_lesson_line(std::int64_t time, std::string_view lesson_path, int score,
                               int tasks) {
    std::string line = std::to_string(time);
    line += ':';
    line += lesson_path;
    line += ':';
    line += std::to_string(score);
    line += '/';
    line += std::to_string(tasks);
    return line;
}

TransactionLine read_transaction_line(std::string_view line) {
    TransactionLine result;
    FieldCursor fields(line);
    auto time = fields.next();
    if (!time) return result;
    result.time = read_time(*time);
    auto lesson_path = fields.next();
    if (!lesson_path) {
        // Any lone field counts as a logout, even one without digits, whose time is then 0.
        result.kind = TransactionLine::Kind::logout;
        return result;
    }
    result.kind = TransactionLine::Kind::lesson;
    result.lesson_path = *lesson_path;
    if (auto result_text = fields.rest()) {
        ScoreAndTasks numbers = read_score_and_tasks(*result_text);
        result.score = numbers.score;
        result.tasks = numbers.tasks;
    }
    return result;
}

}  // namespace tarvo::records
