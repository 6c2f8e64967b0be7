/*
 * Formats and parses the lines of a student's record. New text is built by appending entries, and
 * reading goes through the field cursor and the number readers, so malformed numbers become 0 or a
 * limit instead of an error. Trimming edits the line in place.
 */
#include "common/records/student_record.h"

#include "common/records/numbers.h"
#include "common/records/record_paths.h"

namespace tarvo::records {

std::string student_record_path(std::string_view student_id) {
    return path_in(records_directory, student_id);
}

std::string format_record_entry(const RecordEntry& entry) {
    std::string text = ":";
    text += std::to_string(entry.time);
    text += ',';
    text += std::to_string(entry.score);
    text += '/';
    text += std::to_string(entry.tasks);
    return text;
}

std::string format_record_line(std::string_view lesson_path, const RecordEntry& entry) {
    std::string line(lesson_path);
    line += format_record_entry(entry);
    return line;
}

std::string_view record_lesson_path(std::string_view line) {
    FieldCursor fields(line);
    return fields.next().value_or(std::string_view{});
}

RecordEntry read_record_entry(std::string_view entry) {
    RecordEntry result;
    // The whole entry can be passed because the number stops at the comma; without a comma, `1700`
    // gives time 1700 and 0/0.
    result.time = read_time(entry);
    auto comma = entry.find(',');
    if (comma == std::string_view::npos) return result;
    ScoreAndTasks numbers = read_score_and_tasks(entry.substr(comma + 1));
    result.score = numbers.score;
    result.tasks = numbers.tasks;
    return result;
}

// `\TARVO\C1\L1:100,5/10:200,7/10` becomes `\TARVO\C1\L1:200,7/10`. Runs of separators count as
// one, and a line without a path or an entry stays unchanged.
void drop_oldest_entry(std::string& line) {
    std::size_t path_start = line.find_first_not_of(field_separator);
    if (path_start == std::string::npos) return;
    std::size_t path_end = line.find(field_separator, path_start);
    if (path_end == std::string::npos) return;
    std::size_t entry_start = line.find_first_not_of(field_separator, path_end);
    if (entry_start == std::string::npos) return;
    std::size_t entry_end = line.find(field_separator, entry_start);
    if (entry_end == std::string::npos) entry_end = line.size();
    // The separator before the dropped entry goes; the one after it stays.
    line.erase(path_end, entry_end - path_end);
}

std::optional<BestScore> read_best_score(std::string_view line) {
    std::optional<BestScore> best;
    std::string_view lesson_path = record_lesson_path(line);
    for_each_record_entry(line, [&](const RecordEntry& entry) {
        // Strictly greater keeps the earlier entry on a tie: 5/10, 7/10, 7/8 gives 7/10. Testing
        // for an empty best first lets a line with only zero or negative scores still have a
        // result.
        if (!best || entry.score > best->score)
            best = BestScore{lesson_path, entry.score, entry.tasks};
    });
    return best;
}

}  // namespace tarvo::records
