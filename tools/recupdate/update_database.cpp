// update_database: writes each student's merged record as `<id>.$$$`.
#include <utility>
#include <vector>

#include "common/machine/dos_files.h"
#include "common/records/record_paths.h"
#include "common/records/student_record.h"
#include "tools/recupdate/student_record_lines.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

namespace {

using machine::DosError;
using machine::DosFile;
using machine::OpenMode;

bool is_missing(DosError error) {
    return error == DosError::file_not_found || error == DosError::path_not_found;
}

void temporary_failed(RecordsUpdate& run, StudentGroup& group, const std::string& message,
                      DosError error) {
    print_system_error(run.err, message, error);
    run.entries[group.end - 1].problems |= temporary_not_created;
    group.failure = error;
    run.device_failed = run.device_failed || machine::is_device_failure(error);
}

// Opens the record for reading, creating it empty when it does not exist, so
// that the replacement finds a record to replace. False with the group's
// problem set when the record cannot be had.
bool open_record(RecordsUpdate& run, StudentGroup& group, const std::string& id,
                 const std::string& path, DosFile& record) {
    DosError error = DosError::none;
    record = run.records.open_file(id, OpenMode::read, &error);
    if (record) return true;
    if (is_missing(error)) {
        DosFile created = run.records.open_file(id, OpenMode::write, &error);
        if (created) {
            if (created.close()) return true;
            error = created.error();
        }
        if (machine::is_device_failure(error)) {
            print_system_error(run.err, "update_database - cannot create " + path, error);
            run.device_failed = true;
        }
        run.set_problem(group, record_path_error);
    } else if (error == DosError::access_denied || error == DosError::too_many_open_files) {
        run.set_problem(group, record_not_accessible);
    } else {
        run.set_problem(group, record_unknown_error);
    }
    group.failure = error;
    return false;
}

void read_record(DosFile& file, StudentRecordLines& record) {
    if (!file) return;
    std::string line;
    while (file.read_line(line)) record.add_read_line(std::move(line));
}

void update_student(RecordsUpdate& run, StudentGroup& group) {
    const std::string& id = run.entries[group.first].id;
    std::string record_path = records::student_record_path(id);
    DosFile file;
    if (!open_record(run, group, id, record_path, file)) {
        // Each file of the student was tried on its own and failed alike.
        for (std::size_t i = group.first + 1; i < group.end; ++i)
            run.out << '\t' << run.entries[i].file_name << '\n';
        return;
    }
    StudentRecordLines record;
    read_record(file, record);
    file.close();

    for (std::size_t i = group.first; i < group.end; ++i) {
        const TransactionEntry& entry = run.entries[i];
        for (std::uint32_t l = entry.first_lesson; l < entry.first_lesson + entry.lesson_count;
             ++l) {
            const TransactionLesson& lesson = run.lessons[l];
            record.merge(run.lesson_paths[lesson.lesson_path], lesson.result);
        }
    }

    std::string temporary = records::temporary_path(record_path);
    DosError error = DosError::none;
    DosFile output = run.records.open_file(records::temporary_path(id), OpenMode::write, &error);
    if (!output) {
        temporary_failed(run, group, "update_database - " + temporary + " file open error", error);
        return;
    }
    if (!output.write(record.dos_text()) || !output.close()) {
        temporary_failed(run, group, "update_database - " + temporary + " file write error",
                         output.error());
        return;
    }
    group.temporary_written = true;
}

}  // namespace

bool update_database(RecordsUpdate& run) {
    run.out << "Updating student records - \n";
    bool wrote_any = false;
    for (StudentGroup& group : run.groups) {
        run.out << '\t' << run.entries[group.first].file_name << '\n';
        // Without an id that names one file of the records directory no
        // record is touched; the files go to the errors directory.
        if (!group.has_record_name) continue;
        update_student(run, group);
        wrote_any = wrote_any || group.temporary_written;
        if (run.device_failed) return false;
    }
    // Every temporary record on the disk at once, before any replaces a
    // record: one flush for the batch instead of one disk commit each.
    if (!wrote_any) return true;
    if (DosError error = run.records.sync_file_system(); error != DosError::none) {
        print_system_error(
            run.err, "update_database - cannot flush " + std::string(records::records_directory),
            error);
        return false;
    }
    return true;
}

}  // namespace tarvo::tools::recupdate
