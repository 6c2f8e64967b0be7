#pragma once
// What recupdate knows of each transaction file, and the problems it reports.

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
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
#include "tools/recupdate/entry_record.h"
#include "tools/recupdate/sorted_runs.h"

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

// What recupdate learns of one transaction file while it reads it; once
// read it is kept as a record of the run's sorted runs (entry_record.h).
struct TransactionEntry {
    std::string file_name;  // the player's name, as the directory search returned it
    std::string id;         // line 1
    std::int64_t login_time = 0;
    std::int64_t logout_time = 0;    // 0 when absent
    std::uint32_t lesson_count = 0;  // its lessons with a score of at least 1
    std::uint16_t problems = 0;
    std::string fingerprint;  // of the bytes read, for a finishing run
    bool claimed = false;     // it has its claimed name (claimed_files.h)
    // Its last line is its logout line: the session is over, no player
    // writes the file again, and it is merged without a claim.
    bool finished = false;
    // Its session may still write it (claimed_files.h): it waits for a later run.
    bool in_progress = false;
    // Its id names a student file: the roll book decides whether it has a class.
    bool needs_class = false;

    // Its name in the directory.
    std::string claimed_name() const {
        return claimed ? records::with_extension(file_name, records::claimed_transaction_extension)
                       : file_name;
    }
};

// A missing logout alone is a normal outcome: the file is merged and deleted.
inline bool goes_to_errors(std::uint16_t problems) {
    return (problems & ~no_logout_time) != 0;
}

// What became of one student's record, for the files of the student (the
// group: adjacent in the sorted runs), by the group's number.
struct GroupOutcome {
    std::uint16_t every_file = 0;    // problems of every file of the group
    std::uint16_t last_file = 0;     // problems of its last file
    bool has_record_name = false;    // the id can name the student's record
    bool temporary_written = false;  // this run wrote `<id>.$$$` completely
    machine::DosError failure = machine::DosError::none;
};

// Whether an id may be in a set of ids, with no false "no": a few bits for
// each id, in a fixed space however many there are.
class IdFilter {
public:
    void add(std::string_view id);
    bool may_hold(std::string_view id) const;

private:
    static constexpr std::size_t bits = std::size_t{1} << 23;
    std::vector<std::uint64_t> words_ = std::vector<std::uint64_t>(bits / 64);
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
    std::uint64_t log_size = 0;  // the error log's size before this run's report
    std::string report;          // with "\n" line ends
};

inline constexpr std::string_view recupdate_journal_title = "TARVO RECUPDATE JOURNAL";
inline constexpr records::ToolJournal recupdate_journal{
    records::recupdate_journal_name, records::recupdate_journal_path, recupdate_journal_title,
    "recupdate", " - "};

// Records gathered in memory before they go to the work file: the bound
// of the run's memory, however many transaction files there are.
inline constexpr std::size_t default_run_bytes = std::size_t{8} << 20;

// The transaction files read or deleted at once, and from how many threads.
inline constexpr std::size_t io_batch = 256;
inline constexpr unsigned io_threads = 4;

// The state of one run.
struct RecordsUpdate {
    std::ostream& out;
    std::ostream& err;
    std::size_t run_bytes = default_run_bytes;
    // Each directory resolved once; every file of the run is reached by name.
    machine::DosDirectory transact{};
    machine::DosDirectory records{};
    machine::DosDirectory errors{};
    // The claimed files the listing found (few: those of a stopped run).
    std::set<std::string> claimed_listed{};
    // The entries, sorted by student and session.
    std::unique_ptr<SortedRuns> entries{};
    // The ids of the transaction files whose id names a student file, and
    // of those the ones the roll book gives a class, sorted.
    IdFilter wanted_ids{};
    std::unique_ptr<SortedRuns> ids_with_class{};
    std::vector<GroupOutcome> groups{};
    RemainingSteps remaining{};
    // A full disk or an I/O error: the run stops before any transaction
    // file goes, and the next run merges them all again.
    bool device_failed = false;
};

// The problems of each entry once the records are replaced: its own, its
// group's, and whether its id has a class. Read in the order of the runs.
class FinalProblems {
public:
    explicit FinalProblems(const RecordsUpdate& run);
    std::uint16_t of(const GroupedEntries& entries);
    machine::DosError error() const { return class_ids_.error(); }

private:
    const RecordsUpdate& run_;
    SortedRuns::Reader class_ids_;
    std::string_view class_id_;
    bool has_class_id_ = false;
    bool started_ = false;
};

// The work files of the sorted runs, in the transaction directory: names no
// player file has, and temporary ones (`*.$$$`) that any run makes anew.
inline constexpr std::string_view sort_work_name = "RECUPDAT.SRT.$$$";
inline constexpr std::string_view ids_work_name = "RECUPDAT.IDS.$$$";

// "<step> - cannot use the work file <path>" with the error; the run stops.
void print_work_file_error(RecordsUpdate& run, std::string_view step, std::string_view work_name,
                           machine::DosError error);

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
// `X.REC` or `X.RCK`; of those, `X.RCK`.
bool is_transaction_name(std::string_view name);
bool is_claimed_name(std::string_view name);
// False when a full disk or an I/O error stops the run before anything is written.
bool build_records(RecordsUpdate& run);
// False when the work file cannot be written.
bool sort_transactions(RecordsUpdate& run);
// False when a full disk or an I/O error stops the run.
bool update_database(RecordsUpdate& run);
// Replaces the records, writes the journal, deletes and moves the
// transaction files; false when the journal cannot be written (the files stay).
bool delete_files(RecordsUpdate& run);
void record_errors(RecordsUpdate& run);

// The journal's first steps (the error log's size and the report); each
// input's step follows them (input_step).
std::vector<std::string> journal_steps(const RemainingSteps& steps);
// One step of a journal read back: a first step goes into `steps`, an
// input's step into `input`.
enum class JournalStepRead { first_steps, input, not_ours };
JournalStepRead read_journal_step(std::string_view line, RemainingSteps& steps, InputFile& input);
// The journal's step for one input.
std::string input_step(const InputFile& input);
// Deletes and moves the transaction files this run read; false when the
// directories cannot be flushed.
bool carry_out_inputs(RecordsUpdate& run);
// Appends the report; false (reported) when a full disk or an I/O error
// keeps it for the next run. An error log that cannot be opened or written
// for any other reason is reported and the report given up: it never holds
// the later runs back.
bool append_report(RecordsUpdate& run);

using records::print_system_error;

}  // namespace tarvo::tools::recupdate
