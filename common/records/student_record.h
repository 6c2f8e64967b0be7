#pragma once
// Permanent student records `\tarvo\records\<id>`, one line per lesson the
// student has scored in: `<lesson path>:<entry>[:<entry>...]`, each entry
// `<time>,<score>/<tasks>`, oldest first. Written by recupdate, read by
// recupdate and stureport.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::records {

// A line longer than this loses its oldest entry when recupdate reads it, so
// that the line and one new entry stay within 255 characters.
inline constexpr std::size_t record_line_trim_length = 236;

struct RecordEntry {
    std::int64_t time = 0;
    int score = 0;
    int tasks = 0;
    bool operator==(const RecordEntry&) const = default;
};

// `\tarvo\records\<id>`.
std::string student_record_path(std::string_view student_id);

// A new line: "%s:%ld,%d/%d".
std::string format_record_line(std::string_view lesson_path, const RecordEntry& entry);
// A further entry appended to a line: ":%ld,%d/%d".
std::string format_record_entry(const RecordEntry& entry);

// Field 1 of a record line.
std::string_view record_lesson_path(std::string_view line);
// An entry `<time>,<score>/<tasks>`; missing numbers read as 0.
RecordEntry read_record_entry(std::string_view entry);
// Calls `visit(entry)` for every entry after the lesson path.
template <typename Visit>
void for_each_record_entry(std::string_view line, Visit visit);

// Removes the first entry after the lesson path.
void drop_oldest_entry(std::string& line);

// stureport's reading of a line: the greatest score, with the task count of
// the first entry that reaches it; none for a line without entries.
struct BestScore {
    std::string_view lesson_path;
    int score = 0;
    int tasks = 0;
};
std::optional<BestScore> read_best_score(std::string_view line);

}  // namespace tarvo::records

#include "common/records/fields.h"

template <typename Visit>
void tarvo::records::for_each_record_entry(std::string_view line, Visit visit) {
    FieldCursor fields(line);
    if (!fields.next()) return;
    while (auto entry = fields.next()) visit(read_record_entry(*entry));
}
