// delete_files: replaces the records by their temporary files, then deletes
// the merged transaction files and moves the ones with problems aside.
#include "common/machine/dos_files.h"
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
    error = machine::replace_file(temporary, record_path);
    if (error != DosError::none) {
        run.set_problem(group, record_not_replaced);
        print_system_error(run.err, "delete_files - cannot replace " + record_path, error);
    }
}

void remove_or_move(RecordsUpdate& run, const TransactionEntry& entry) {
    std::string path = records::path_in(records::transaction_directory, entry.file_name);
    if (entry.goes_to_errors()) {
        std::string moved = records::path_in(records::errors_directory, entry.file_name);
        // A file that cannot be moved stays and is merged again by the next run.
        if (DosError error = machine::rename_file(path, moved); error != DosError::none) {
            print_system_error(run.err, "delete_files - cannot move " + path + " to " + moved,
                               error);
        }
    } else if (DosError error = machine::remove_file(path); error != DosError::none) {
        print_system_error(run.err, "delete_files - cannot delete " + path, error);
    }
}

}  // namespace

void delete_files(RecordsUpdate& run) {
    run.out << "Deleting temporary files.\n";
    for (const StudentGroup& group : run.groups) {
        if (group.has_record_name) replace_record(run, group);
    }
    for (const TransactionEntry& entry : run.entries) remove_or_move(run, entry);
}

}  // namespace tarvo::tools::recupdate
