// delete_files: replaces the records by their temporary files, then deletes
// the merged transaction files and moves the ones with problems aside.
#include "common/machine/clock.h"
#include "common/machine/dos_files.h"
#include "common/records/error_log.h"
#include "common/records/journal.h"
#include "common/records/record_paths.h"
#include "common/records/student_record.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

namespace {

using machine::DosError;
using machine::DosFile;
using machine::OpenMode;

void replace_record(RecordsUpdate& run, GroupOutcome& group, const std::string& id) {
    std::string record_path = records::student_record_path(id);
    std::string temporary_name = records::temporary_path(id);
    // Only a temporary record this run wrote completely may replace the
    // record: one left behind by an earlier run is never taken for it.
    // One rename: the old record stays until the new one takes its name. The
    // new record's data is on the disk already; the directory is flushed
    // once all records are replaced.
    DosError error = DosError::file_not_found;
    bool writable = false;
    if (group.temporary_written) {
        error = run.records.replace_writable_file(temporary_name, id, writable);
    } else if (group.failure != DosError::none) {
        error = group.failure;
    }
    if (error == DosError::none) return;
    if (!writable) {
        // Every file of the student stays, for the next run to merge.
        group.every_file |= record_not_writable;
        print_system_error(run.err, "delete_files - cannot access " + record_path, error);
        return;
    }
    run.device_failed = run.device_failed || machine::is_device_failure(error);
    group.every_file |= record_not_replaced;
    print_system_error(run.err, "delete_files - cannot replace " + record_path, error);
}

std::uint64_t error_log_size() {
    std::uint64_t size = 0;
    DosFile log = DosFile::open(records::error_log_path, OpenMode::read);
    if (!log || !log.size(size)) return 0;
    return size;
}

// Replaces the records, a student at a time, and gathers the report of the
// files with problems (record_errors appends it). False when the run stops.
bool replace_records(RecordsUpdate& run, std::string& report) {
    GroupedEntries entries(*run.entries);
    FinalProblems final_problems(run);
    std::string body;
    while (entries.next()) {
        const EntryView& entry = entries.entry();
        if (entries.first_of_group()) {
            GroupOutcome& group = run.groups[entries.group()];
            if (group.has_record_name) replace_record(run, group, std::string(entry.id));
            if (run.device_failed) return false;
        }
        std::uint16_t problems = final_problems.of(entries);
        if (problems == 0) continue;
        body += records::format_error_file_heading(entry.file_name, entry.id);
        for (const ProblemLine& problem : problem_lines) {
            if (problems & problem.bit) body += problem.line;
        }
    }
    for (DosError error : {entries.error(), final_problems.error()}) {
        if (error != DosError::none) {
            print_work_file_error(run, "delete_files",
                                  error == entries.error() ? sort_work_name : ids_work_name, error);
            return false;
        }
    }
    report = std::string(records::error_log_banner);
    report += records::format_generated_on(machine::calendar_time());
    report += body;
    return true;
}

// The journal's steps for this run's inputs, in the order of the runs.
bool add_input_steps(RecordsUpdate& run, records::JournalWriter& journal) {
    GroupedEntries entries(*run.entries);
    FinalProblems final_problems(run);
    while (entries.next()) {
        const EntryView& entry = entries.entry();
        InputFile input{entry.claimed_name(), goes_to_errors(final_problems.of(entries)),
                        std::string(entry.fingerprint)};
        if (!journal.add(input_step(input))) return false;
    }
    return entries.error() == DosError::none && final_problems.error() == DosError::none;
}

}  // namespace

bool delete_files(RecordsUpdate& run) {
    run.out << "Deleting temporary files.\n";
    RemainingSteps& remaining = run.remaining;
    if (!replace_records(run, remaining.report)) return false;
    // The records reach the disk before any transaction file goes. Nothing
    // else may go on without them: the files stay for the next run.
    // (Without a records directory no record was replaced.)
    if (DosError error = run.records.sync();
        error != DosError::none && error != DosError::path_not_found) {
        print_system_error(run.err,
                           "delete_files - cannot flush " + std::string(records::records_directory),
                           error);
        return false;
    }
    // The records are in place: what is left goes to the journal first, so
    // that a stopped run is finished by the next one, its report included.
    remaining.log_size = error_log_size();
    return records::write_tool_journal(
               run.transact, recupdate_journal, "delete_files",
               [&](records::JournalWriter& journal) {
                   for (const std::string& step : journal_steps(remaining)) {
                       if (!journal.add(step)) return false;
                   }
                   return add_input_steps(run, journal);
               },
               run.err) &&
           carry_out_inputs(run);
}

}  // namespace tarvo::tools::recupdate
