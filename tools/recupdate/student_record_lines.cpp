/*
 * Keeps one student record in memory as ordered text lines, merges lesson results into them and
 * turns them back into DOS text. Existing lines go in through add_read_line before merge is
 * called, so that merge can find a lesson's line by its path. The path index holds iterators into
 * the line list, which must therefore stay valid when lines are inserted.
 */
#include "tools/recupdate/student_record_lines.h"

namespace tarvo::tools::recupdate {

std::size_t StudentRecordLines::EntryHash::operator()(const records::RecordEntry& entry) const {
    std::size_t hash = std::hash<std::int64_t>{}(entry.time);
    hash ^= std::hash<int>{}(entry.score) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    hash ^= std::hash<int>{}(entry.tasks) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    return hash;
}

void StudentRecordLines::add_read_line(std::string line) {
    if (line.empty()) return;
    // At most one entry is dropped each time a line is read; merge itself never shortens a line.
    if (line.size() > records::record_line_trim_length) records::drop_oldest_entry(line);
    lines_.push_back(Line{std::move(line), nullptr});
    auto added = std::prev(lines_.end());
    // With two lines for one path, emplace keeps the first: merge adds to that one, and the second
    // is still written out unchanged.
    line_of_path_.emplace(std::string(records::record_lesson_path(added->text)), added);
}

// The set is built from the text on first use, so lines that get no result are never parsed.
StudentRecordLines::EntrySet& StudentRecordLines::entries_of(Line& line) {
    if (!line.entries) {
        line.entries = std::make_unique<EntrySet>();
        records::for_each_record_entry(
            line.text, [&](const records::RecordEntry& entry) { line.entries->insert(entry); });
    }
    return *line.entries;
}

// The insertion rule: walk from the first line while the line's first n
// characters (n the length of the lesson path) compare less than the path,
// and insert before the line that stops the walk; append when none does.
StudentRecordLines::LineList::iterator StudentRecordLines::new_line_for(
    std::string_view lesson_path) {
    auto place = lines_.begin();
    while (place != lines_.end() &&
           std::string_view(place->text).substr(0, lesson_path.size()).compare(lesson_path) < 0) {
        ++place;
    }
    // The new line is still empty, which is how merge knows that it must write the lesson path as
    // well.
    auto line = lines_.insert(place, Line{});
    line_of_path_.emplace(std::string(lesson_path), line);
    return line;
}

void StudentRecordLines::merge(std::string_view lesson_path, const records::RecordEntry& result) {
    auto found = line_of_path_.find(std::string(lesson_path));
    LineList::iterator line =
        found != line_of_path_.end() ? found->second : new_line_for(lesson_path);
    if (line->text.empty()) {
        line->text = records::format_record_line(lesson_path, result);
        entries_of(*line);
        return;
    }
    // A result already on the line is not added again, so repeating a merge does not double it.
    if (!entries_of(*line).insert(result).second) return;
    line->text += records::format_record_entry(result);
}

std::string StudentRecordLines::dos_text() const {
    if (lines_.empty()) return "\r\n";
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        text += "\r\n";
    }
    return text;
}

}  // namespace tarvo::tools::recupdate
