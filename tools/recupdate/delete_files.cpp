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

DosError writability(const std::string& path) {
    DosError error = DosError::none;
    DosFile file = DosFile::open(path, OpenMode::read_write, &error);
    return error;
}

void replace_record(RecordsUpdate& run, const StudentGroup& group) {
    std::string record_path = records::student_record_path(run.entries[group.first].id);
    std::string temporary = records::temporary_path(record_path);
    // Only a temporary record this run wrote completely may replace the
    // record: one left behind by an earlier run is never taken for it.
    DosError error = DosError::file_not_found;
    if (group.temporary_written) {
        error = writability(temporary);
        if (error == DosError::none) error = writability(record_path);
    } else if (group.failure != DosError::none) {
        error = group.failure;
    }
    if (error != DosError::none) {
        // Every file of the student stays, for the next run to merge.
        run.set_problem(group, record_not_writable);
        print_system_error(run.err, "delete_files - cannot access " + record_path, error);
        return;
    }
    // One rename: the old record stays until the new one takes its name.
    machine::ReplaceStep step = machine::ReplaceStep::none;
    error = machine::replace_file(temporary, record_path, &step);
    if (error == DosError::none) return;
    run.device_failed = run.device_failed || machine::is_device_failure(error);
    if (step == machine::ReplaceStep::flush_directory) {
        // The new record has its name; only its directory entry may not be
        // on the disk yet. The files stay for the next run, which merges
        // them into the record again without counting them twice.
        run.set_problem(group, record_not_replaced);
        print_system_error(run.err, "delete_files - cannot flush the directory of " + record_path,
                           error);
        return;
    }
    run.set_problem(group, record_not_replaced);
    print_system_error(run.err,
                       (step == machine::ReplaceStep::flush_file ? "delete_files - cannot flush "
                                                                 : "delete_files - cannot replace ") +
                           (step == machine::ReplaceStep::flush_file ? temporary : record_path),
                       error);
}

// The report of this run, as record_errors appends it.
std::string error_report(const RecordsUpdate& run) {
    std::string text(records::error_log_banner);
    text += records::format_generated_on(machine::calendar_time());
    for (const TransactionEntry& entry : run.entries) {
        if (entry.problems == 0) continue;
        text += records::format_error_file_heading(entry.file_name, entry.id);
        for (const ProblemLine& problem : problem_lines) {
            if (entry.problems & problem.bit) text += problem.line;
        }
    }
    return text;
}

std::uint64_t error_log_size() {
    std::uint64_t size = 0;
    DosFile log = DosFile::open(records::error_log_path, OpenMode::read);
    if (!log || !log.size(size)) return 0;
    return size;
}

}  // namespace

bool delete_files(RecordsUpdate& run) {
    run.out << "Deleting temporary files.\n";
    for (const StudentGroup& group : run.groups) {
        if (group.has_record_name) replace_record(run, group);
        if (run.device_failed) return false;
    }
    // The records are in place: what is left goes to the journal first, so
    // that a stopped run is finished by the next one, its report included.
    RemainingSteps& remaining = run.remaining;
    for (const TransactionEntry& entry : run.entries)
        remaining.inputs.push_back(InputFile{entry.file_name, entry.goes_to_errors(),
                                             entry.fingerprint});
    remaining.log_size = error_log_size();
    remaining.report = error_report(run);
    if (DosError error = records::write_journal(records::recupdate_journal_path,
                                                recupdate_journal_title, journal_steps(remaining));
        error != DosError::none) {
        print_system_error(run.err,
                           "delete_files - cannot write " +
                               std::string(records::recupdate_journal_path),
                           error);
        return false;
    }
    return carry_out_inputs(run, false);
}

}  // namespace tarvo::tools::recupdate
