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

void replace_record(RecordsUpdate& run, const StudentGroup& group) {
    const std::string& id = run.entries[group.first].id;
    std::string record_path = records::student_record_path(id);
    std::string temporary_name = records::temporary_path(id);
    // Only a temporary record this run wrote completely may replace the
    // record: one left behind by an earlier run is never taken for it.
    DosError error = DosError::file_not_found;
    if (group.temporary_written) {
        error = run.records.check_writable(temporary_name);
        if (error == DosError::none) error = run.records.check_writable(id);
    } else if (group.failure != DosError::none) {
        error = group.failure;
    }
    if (error != DosError::none) {
        // Every file of the student stays, for the next run to merge.
        run.set_problem(group, record_not_writable);
        print_system_error(run.err, "delete_files - cannot access " + record_path, error);
        return;
    }
    // One rename: the old record stays until the new one takes its name. The
    // new record's data is on the disk already; the directory is flushed
    // once all records are replaced.
    error = run.records.replace_file(temporary_name, id);
    if (error == DosError::none) return;
    run.device_failed = run.device_failed || machine::is_device_failure(error);
    run.set_problem(group, record_not_replaced);
    print_system_error(run.err, "delete_files - cannot replace " + record_path, error);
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
    RemainingSteps& remaining = run.remaining;
    remaining.log_size = error_log_size();
    remaining.report = error_report(run);
    // What the run read is done with: only the inputs' steps are left.
    std::vector<TransactionLesson>().swap(run.lessons);
    std::vector<std::string>().swap(run.lesson_paths);
    std::unordered_map<std::string, std::uint32_t>().swap(run.lesson_path_index);
    remaining.inputs.reserve(run.entries.size());
    for (TransactionEntry& entry : run.entries) {
        remaining.inputs.push_back(
            InputFile{entry.claimed_name(), entry.goes_to_errors(), std::move(entry.fingerprint)});
    }
    std::vector<TransactionEntry>().swap(run.entries);
    std::vector<StudentGroup>().swap(run.groups);
    return records::write_tool_journal(run.transact, recupdate_journal, "delete_files",
                                       journal_steps(remaining), run.err) &&
           carry_out_inputs(run, false);
}

}  // namespace tarvo::tools::recupdate
