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

void temporary_failed(RecordsUpdate& run, GroupOutcome& group, const std::string& message,
                      DosError error) {
    print_system_error(run.err, message, error);
    group.last_file |= temporary_not_created;
    group.failure = error;
    run.device_failed = run.device_failed || machine::is_device_failure(error);
}

// Opens the record for reading, creating it empty when it does not exist, so
// that the replacement finds a record to replace. False with the group's
// problem set when the record cannot be had.
bool open_record(RecordsUpdate& run, GroupOutcome& group, const std::string& id,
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
        group.every_file |= record_path_error;
    } else if (error == DosError::access_denied || error == DosError::too_many_open_files) {
        group.every_file |= record_not_accessible;
    } else {
        group.every_file |= record_unknown_error;
    }
    group.failure = error;
    return false;
}

void read_record(DosFile& file, StudentRecordLines& record) {
    if (!file) return;
    std::string line;
    while (file.read_line(line)) record.add_read_line(std::move(line));
}

void write_temporary(RecordsUpdate& run, GroupOutcome& group, const std::string& id,
                     const StudentRecordLines& record) {
    std::string temporary = records::temporary_path(records::student_record_path(id));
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
    // One student at a time, the files in order: the record read at the
    // first, each file's lessons merged into it, the temporary record
    // written at the last.
    GroupedEntries entries(*run.entries);
    StudentRecordLines record;
    bool record_open = false;
    while (entries.next()) {
        const EntryView& entry = entries.entry();
        if (entries.first_of_group()) {
            run.out << '\t' << entry.file_name << '\n';
            GroupOutcome& group = run.groups.emplace_back();
            // Without an id that names one file of the records directory no
            // record is touched; the files go to the errors directory.
            group.has_record_name = records::is_single_file_name(entry.id);
            record_open = false;
            if (group.has_record_name) {
                std::string id(entry.id);
                DosFile file;
                record = StudentRecordLines();
                record_open = open_record(run, group, id, records::student_record_path(id), file);
                if (record_open) read_record(file, record);
            }
        } else if (run.groups.back().has_record_name && !record_open) {
            // Each file of the student was tried on its own and failed alike.
            run.out << '\t' << entry.file_name << '\n';
        }
        if (record_open) {
            std::string_view lessons = entry.lessons;
            for (std::uint32_t l = 0; l < entry.lesson_count; ++l) {
                EntryLesson lesson = next_lesson(lessons);
                record.merge(lesson.lesson_path, lesson.result);
            }
        }
        if (entries.last_of_group()) {
            if (record_open) {
                write_temporary(run, run.groups.back(), std::string(entry.id), record);
                wrote_any = wrote_any || run.groups.back().temporary_written;
            }
            if (run.device_failed) return false;
        }
    }
    if (DosError error = entries.error(); error != DosError::none) {
        print_work_file_error(run, "update_database", sort_work_name, error);
        return false;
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
