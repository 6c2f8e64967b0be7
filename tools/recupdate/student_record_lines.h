#pragma once
// One student's permanent record while recupdate merges lesson results into it.

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/records/student_record.h"

namespace tarvo::tools::recupdate {

class StudentRecordLines {
public:
    // A line as read from the record file: empty lines are skipped and a line
    // longer than the trim length loses its oldest entry.
    void add_read_line(std::string line);
    // Merges one lesson result into the line of its lesson, which is found
    // wherever it stands; a lesson the record does not have yet gets a new
    // line placed by the insertion rule. A result the line already holds
    // (same time, score and tasks) is not added again, so merging one
    // transaction file twice changes nothing.
    void merge(std::string_view lesson_path, const records::RecordEntry& result);
    // The record file's text: every line followed by CR LF; an empty record
    // is one empty line.
    std::string dos_text() const;

private:
    struct EntryHash {
        std::size_t operator()(const records::RecordEntry& entry) const;
    };
    using EntrySet = std::unordered_set<records::RecordEntry, EntryHash>;
    struct Line {
        std::string text;
        std::unique_ptr<EntrySet> entries;  // built when the line is first merged into
    };
    using LineList = std::list<Line>;

    LineList::iterator new_line_for(std::string_view lesson_path);
    static EntrySet& entries_of(Line& line);

    LineList lines_;
    // The first line of each lesson path, in record order.
    std::unordered_map<std::string, LineList::iterator> line_of_path_;
};

}  // namespace tarvo::tools::recupdate
