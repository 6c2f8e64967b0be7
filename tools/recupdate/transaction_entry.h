#pragma once
// What recupdate knows of each transaction file, and the problems it reports.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/machine/dos_directory.h"
#include "common/machine/dos_error.h"
#include "common/records/claimed_files.h"
#include "common/records/journal.h"
#include "common/records/journal_runner.h"
#include "common/records/student_record.h"
#include "common/records/tool_messages.h"

namespace tarvo::tools::recupdate {

// The problems of one transaction file, each with its error log line.
enum Problem : std::uint16_t {
    file_not_opened = 0x0001,
    no_user_id = 0x0002,
    no_login_time = 0x0004,
    no_logout_time = 0x0008,
    no_class = 0x0010,
    record_not_accessible = 0x0020,
    record_path_error = 0x0040,
    record_unknown_error = 0x0080,
    temporary_not_created = 0x0100,
    record_not_replaced = 0x0200,
    record_not_writable = 0x0400,
    // The id read could name something other than one file of the records
    // directory; the file is never merged.
    user_id_not_a_file_name = 0x0800,
};

struct ProblemLine {
    std::uint16_t bit;
    std::string_view line;
};

// In the order the error log lists them.
inline constexpr ProblemLine problem_lines[] = {
    {file_not_opened, "File name inconsistency.\n"},
    {no_user_id, "User ID not found in transaction record.\n"},
    {user_id_not_a_file_name, "User ID cannot name a student record file.\n"},
    {no_login_time, "Login time not in transaction record.\n"},
    {no_logout_time, "Logout time not in transaction record.\n"},
    {no_class, "No class for student.\n"},
    {record_not_accessible, "Cannot access student's permanent record.\n"},
    {record_path_error, "Cannot open student's permanent record - path error.\n"},
    {record_unknown_error, "Unknown error.\n"},
    {temporary_not_created, "Cannot create temporary student record.\n"},
    {record_not_replaced, "File replacement error.\n"},
    {record_not_writable, "Cannot access the permanent student record.\n"},
};

// A lesson line of a transaction file; its lesson path is one of the run's
// (RecordsUpdate::lesson_paths), held once however many files name it.
struct TransactionLesson {
    std::uint32_t lesson_path = 0;
    records::RecordEntry result;
};

// Kept small: a run holds one for each transaction file.
struct TransactionEntry {
    std::string file_name;  // as the directory search returned it
    std::string id;         // line 1
    std::int64_t login_time = 0;
    std::int64_t logout_time = 0;  // 0 when absent
    // Its lessons with a score of at least 1, in file order: in RecordsUpdate::lessons.
    std::uint32_t first_lesson = 0;
    std::uint32_t lesson_count = 0;
    std::uint16_t problems = 0;
    std::string fingerprint;  // of the bytes read, for a finishing run
    bool claimed = false;     // it has its claimed name (claimed_files.h)
    // Its last line is its logout line: the session is over, no player
    // writes the file again, and it is merged without a claim.
    bool finished = false;
    bool skipped = false;  // it could not be claimed: it waits for a later run
    // Its session may still write it (claimed_files.h): it waits too.
    bool in_progress = false;
    // Its id names a student file: the roll book decides whether it has a class.
    bool needs_class = false;

    // A missing logout alone is a normal outcome: the file is merged and deleted.
    bool goes_to_errors() const { return (problems & ~no_logout_time) != 0; }
    // Its name in the directory.
    std::string claimed_name() const {
        return claimed ? records::with_extension(file_name, records::claimed_transaction_extension)
                       : file_name;
    }
};

// The transaction files of one student, adjacent after the sort.
struct StudentGroup {
    std::size_t first = 0;
    std::size_t end = 0;             // one past the last entry
    bool has_record_name = false;    // the id can name the student's record
    bool temporary_written = false;  // this run wrote `<id>.$$$` completely
    machine::DosError failure = machine::DosError::none;
};

// What is left once the records are replaced: the transaction files to
// delete or move and the report to append to the error log. It goes to the
// journal before any of it is done.
struct InputFile {
    std::string name;  // claimed; moved to the errors directory under the player's name
    bool to_errors = false;
    std::string fingerprint;
};
struct RemainingSteps {
    std::vector<InputFile> inputs;
    std::uint64_t log_size = 0;  // the error log's size before this run's report
    std::string report;          // with "\n" line ends
};

inline constexpr std::string_view recupdate_journal_title = "TARVO RECUPDATE JOURNAL";
inline constexpr records::ToolJournal recupdate_journal{
    records::recupdate_journal_name, records::recupdate_journal_path, recupdate_journal_title,
    "recupdate", " - "};

// The state of one run.
struct RecordsUpdate {
    std::ostream& out;
    std::ostream& err;
    std::vector<TransactionEntry> entries{};
    std::vector<TransactionLesson> lessons{};  // of every entry, entry after entry
    std::vector<std::string> lesson_paths{};
    std::unordered_map<std::string, std::uint32_t> lesson_path_index{};
    std::vector<StudentGroup> groups{};
    RemainingSteps remaining{};
    // A full disk or an I/O error: the run stops before any transaction
    // file goes, and the next run merges them all again.
    bool device_failed = false;
    // Each directory resolved once; every file of the run is reached by name.
    machine::DosDirectory transact{};
    machine::DosDirectory records{};
    machine::DosDirectory errors{};

    // The index of a lesson path in lesson_paths.
    std::uint32_t lesson_path(std::string_view path) {
        auto [found, added] = lesson_path_index.try_emplace(
            std::string(path), static_cast<std::uint32_t>(lesson_paths.size()));
        if (added) lesson_paths.emplace_back(path);
        return found->second;
    }
    void set_problem(const StudentGroup& group, std::uint16_t bit) {
        for (std::size_t i = group.first; i < group.end; ++i) entries[i].problems |= bit;
    }
};

// The steps, in the order the main routine runs them. A run first finishes
// the steps a stopped run left in the journal; false when it cannot.
bool finish_stopped_run(RecordsUpdate& run);
// Reads the roll book through, naming its longer lines; false when it
// cannot be opened.
bool get_uids(RecordsUpdate& run);
// Reads the roll book again for the ids the transaction files hold: an
// entry whose id has no class code gets its problem.
bool mark_ids_without_class(RecordsUpdate& run);
bool get_filename(RecordsUpdate& run);
// False when a full disk or an I/O error stops the run before anything is written.
bool build_records(RecordsUpdate& run);
void sort_transactions(RecordsUpdate& run);
// False when a full disk or an I/O error stops the run.
bool update_database(RecordsUpdate& run);
// Replaces the records, writes the journal, deletes and moves the
// transaction files; false when the journal cannot be written (the files stay).
bool delete_files(RecordsUpdate& run);
void record_errors(RecordsUpdate& run);

// The journal's steps.
std::vector<std::string> journal_steps(const RemainingSteps& steps);
bool read_journal_steps(const std::vector<std::string>& lines, RemainingSteps& steps);
// Deletes and moves the transaction files; with `verify`, only the very
// files the stopped run read. False when the directories cannot be flushed.
bool carry_out_inputs(RecordsUpdate& run, bool verify);
// Appends the report; false (reported) when a full disk or an I/O error
// keeps it for the next run. An error log that cannot be opened or written
// for any other reason is reported and the report given up: it never holds
// the later runs back.
bool append_report(RecordsUpdate& run);

using records::print_system_error;

}  // namespace tarvo::tools::recupdate
