// update_database: writes each student's merged record as `<id>.$$$`.
#include <utility>
#include <vector>

#include "common/machine/dos_files.h"
#include "common/machine/dos_names.h"
#include "common/records/dos_text.h"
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

// Reads the record, creating it empty when it does not exist, so that the
// replacement finds a record to replace. False with the group's problem set
// when the record cannot be had.
// `bytes` and `error` are how its reading went (RecordsAhead).
bool read_record(RecordsUpdate& run, GroupOutcome& group, const std::string& id,
                 const std::string& bytes, DosError error, StudentRecordLines& record) {
    // Read whole: a record that cannot be read to its end is never
    // replaced by a part of it.
    if (error == DosError::none) {
        records::DosTextLines lines(bytes);
        for (std::string_view line; lines.next(line);) record.add_read_line(std::string(line));
        return true;
    }
    std::string path = records::student_record_path(id);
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
        if (machine::is_device_failure(error)) {
            print_system_error(run.err, "update_database - cannot read " + path, error);
            run.device_failed = true;
        }
        group.every_file |= record_unknown_error;
    }
    group.failure = error;
    return false;
}

// The records of the students ahead, read a batch at a time from several
// threads (on a file server their round trips overlap): a second reading of
// the sorted entries, one batch of students ahead of the merge.
class RecordsAhead {
public:
    explicit RecordsAhead(RecordsUpdate& run) : run_(run), ahead_(*run.entries) {}

    // The reading of the next student's record, of those whose id names
    // one (in the order of the entries); false when the entries could not
    // be read again (error()).
    bool next(std::string& bytes, DosError& error) {
        if (position_ == ids_.size()) read_batch();
        if (position_ == ids_.size()) return false;
        bytes = std::move(contents_[position_]);
        error = errors_[position_];
        ++position_;
        return true;
    }
    DosError error() const {
        return ahead_.error() == DosError::none ? DosError::io_error : ahead_.error();
    }

private:
    void read_batch() {
        ids_.clear();
        position_ = 0;
        while (ids_.size() < io_batch && ahead_.next()) {
            if (ahead_.first_of_group() && records::is_single_file_name(ahead_.entry().id))
                ids_.emplace_back(ahead_.entry().id);
        }
        run_.records.read_whole_files(ids_, contents_, errors_, io_threads);
    }

    RecordsUpdate& run_;
    GroupedEntries ahead_;
    std::vector<std::string> ids_;
    std::vector<std::string> contents_;
    std::vector<DosError> errors_;
    std::size_t position_ = 0;
};

// The temporary records of a batch of students, written at once
// (DosDirectory::write_files): each flushed to the disk before any record is
// replaced, and nothing but them.
class TemporaryBatch {
public:
    explicit TemporaryBatch(RecordsUpdate& run) : run_(run) {}

    void add(std::size_t group, const std::string& id, std::string text) {
        // Ids that differ only in case share a record file: the later one's
        // temporary record is written after the earlier one's, as one at a
        // time would, never beside it.
        std::string name = records::temporary_path(id);
        for (const std::string& other : names_) {
            if (machine::equal_ignoring_case(other, name)) {
                write();
                break;
            }
        }
        bytes_ += text.size();
        groups_.push_back(group);
        names_.push_back(std::move(name));
        contents_.push_back(std::move(text));
        if (groups_.size() == io_batch || bytes_ >= batch_bytes) write();
    }

    void write() {
        run_.records.write_files(names_, contents_, results_, io_threads);
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            GroupOutcome& group = run_.groups[groups_[i]];
            const machine::DosDirectory::WrittenFile& result = results_[i];
            if (result.error == DosError::none) {
                group.temporary_written = true;
                continue;
            }
            std::string path = records::path_in(records::records_directory, names_[i]);
            temporary_failed(run_, group,
                             "update_database - " + path +
                                 (result.created ? " file write error" : " file open error"),
                             result.error);
        }
        groups_.clear();
        names_.clear();
        contents_.clear();
        bytes_ = 0;
    }

private:
    // A bound of the memory held, however large the records.
    static constexpr std::size_t batch_bytes = std::size_t{4} << 20;

    RecordsUpdate& run_;
    std::vector<std::size_t> groups_;
    std::vector<std::string> names_;
    std::vector<std::string> contents_;
    std::vector<machine::DosDirectory::WrittenFile> results_;
    std::size_t bytes_ = 0;
};

}  // namespace

bool update_database(RecordsUpdate& run) {
    run.out << "Updating student records - \n";
    // One student at a time, the files in order: the record read at the
    // first, each file's lessons merged into it, the temporary record
    // made at the last and written with those of the students before.
    GroupedEntries entries(*run.entries);
    RecordsAhead ahead(run);
    TemporaryBatch temporaries(run);
    std::string bytes;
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
                record = StudentRecordLines();
                DosError error = DosError::none;
                if (!ahead.next(bytes, error)) {
                    print_work_file_error(run, "update_database", sort_work_name, ahead.error());
                    return false;
                }
                record_open = read_record(run, group, std::string(entry.id), bytes, error, record);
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
        if (entries.last_of_group() && record_open)
            temporaries.add(run.groups.size() - 1, std::string(entry.id), record.dos_text());
        if (run.device_failed) return false;
    }
    if (DosError error = entries.error(); error != DosError::none) {
        print_work_file_error(run, "update_database", sort_work_name, error);
        return false;
    }
    temporaries.write();
    return !run.device_failed;
}

}  // namespace tarvo::tools::recupdate
