#pragma once
// What recupdate keeps of one transaction file between reading it and
// deleting it, as one record of the run's sorted runs (sorted_runs.h): the
// student's files adjacent, in the order of their sessions.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/records/student_record.h"
#include "tools/recupdate/sorted_runs.h"

namespace tarvo::tools::recupdate {

struct TransactionEntry;

// One lesson line with a score of at least 1.
struct EntryLesson {
    std::string_view lesson_path;
    records::RecordEntry result;
};

// A record read back: views into the reader's record.
struct EntryView {
    std::string_view id;
    std::int64_t login_time = 0;
    std::string_view file_name;  // the player's name
    bool claimed = false;
    bool needs_class = false;
    std::uint16_t problems = 0;
    std::string_view fingerprint;
    std::uint32_t lesson_count = 0;
    std::string_view lessons;  // lesson_count lessons, for next_lesson

    // Its name in the directory.
    std::string claimed_name() const;
};

// The record of an entry (without lessons), its lessons appended one by one
// after it; the lesson count is set once they are all there.
void encode_entry(const TransactionEntry& entry, std::string& record);
void encode_lesson(std::string_view lesson_path, const records::RecordEntry& result,
                   std::string& record);
void set_lesson_count(std::string& record, std::uint32_t count);
EntryView decode_entry(std::string_view record);
// The next lesson of `lessons`, which it advances past it.
EntryLesson next_lesson(std::string_view& lessons);

// By id, then login time, then the player's file name: the order of the
// sessions, and that of the directory search among sessions of one login time.
bool entry_before(std::string_view a, std::string_view b);

// The entries in order with the student groups marked: each entry with
// whether it begins or ends its group and the group's number.
class GroupedEntries {
public:
    explicit GroupedEntries(const SortedRuns& runs);
    bool next();
    const EntryView& entry() const { return entry_; }
    bool first_of_group() const { return first_; }
    bool last_of_group() const { return last_; }
    std::size_t group() const { return group_; }
    machine::DosError error() const { return reader_.error(); }

private:
    SortedRuns::Reader reader_;
    std::string current_;     // the record handed out
    std::string_view ahead_;  // the record after it, in the reader
    bool has_ahead_ = false;
    bool started_ = false;
    EntryView entry_{};
    bool first_ = false;
    bool last_ = false;
    std::size_t group_ = 0;
};

}  // namespace tarvo::tools::recupdate
