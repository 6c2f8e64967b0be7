// update_file: writes a lesson's new capture file as `<file>.$$$`.
#include "common/machine/dos_files.h"
#include "common/records/journal.h"
#include "common/records/lesson_capture_file.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate_run.h"
#include "tools/capupdate/merged_marks.h"

namespace tarvo::tools::capupdate {

namespace {

using machine::DosError;
using machine::DosFile;
using machine::OpenMode;

// The sections of the existing file; lines before its first heading belong
// to no task and are dropped.
void read_old_sections(DosFile& file, std::vector<OldSection>& sections) {
    std::string line;
    while (file.read_line(line)) {
        if (records::is_capture_heading(line)) {
            sections.push_back(OldSection{std::string(records::capture_heading_text(line)), {}});
        } else if (!sections.empty()) {
            sections.back().lines.push_back(line);
        }
    }
}

// False (reported) when the existing file cannot be replaced: a file that
// is not writable (read-only, immutable) keeps the answers of this pass out.
bool replaceable(LessonOutput& output, const std::string& path) {
    DosError error = DosError::none;
    DosFile file = output.open(path, OpenMode::read_write, &error);
    if (file || error == DosError::file_not_found || error == DosError::path_not_found) return true;
    print_system_error(output.err, "update_file: cannot replace file " + path, error);
    return false;
}

// A temporary file that cannot be written: a full disk or an I/O error
// stops the run, anything else keeps this lesson for a later run.
LessonStep write_failed(LessonOutput& output, const std::string& message, DosError error) {
    print_system_error(output.err, message, error);
    output.incomplete = true;
    return machine::is_device_failure(error) ? LessonStep::stop : LessonStep::refused;
}

// Writes `text` as `temporary`, on the disk before the journal names it.
LessonStep write_temporary(LessonOutput& output, const std::string& temporary,
                           std::string_view text) {
    DosError error = DosError::none;
    DosFile file = output.open(temporary, OpenMode::write, &error);
    if (!file) return write_failed(output, "update_file: cannot open file " + temporary, error);
    if (!file.write(text) || !file.sync() || !file.close()) {
        return write_failed(output, "update_file: cannot write file " + temporary, file.error());
    }
    return LessonStep::done;
}

}  // namespace

DosFile LessonOutput::open(std::string_view path, OpenMode mode, DosError* error) {
    std::lock_guard lock(machine_calls);
    return DosFile::open(path, mode, error);
}

LessonStep update_file(LessonOutput& output, CaptureLesson& lesson,
                       const std::vector<std::string>& ids) {
    std::string capture_path = records::lesson_capture_path(lesson.lesson_path);
    std::vector<OldSection> old;
    DosError error = DosError::none;
    DosFile old_file = output.open(capture_path, OpenMode::read, &error);
    bool had_old = static_cast<bool>(old_file);
    if (had_old) {
        read_old_sections(old_file, old);
        old_file.close();
    } else if (error != DosError::file_not_found && error != DosError::path_not_found) {
        // An old file that exists but cannot be read is never replaced: its
        // responses would be lost.
        print_system_error(output.err, "update_file: cannot read file " + capture_path, error);
        return machine::is_device_failure(error) ? LessonStep::stop : LessonStep::refused;
    }
    if (had_old && !replaceable(output, capture_path)) return LessonStep::refused;
    std::string text;
    merge_lesson_capture(lesson.chain, old, lesson, ids, text);
    LessonStep step = write_temporary(output, records::temporary_path(capture_path), text);
    lesson.temporary_written = step == LessonStep::done;
    lesson.written_fingerprint = records::content_fingerprint(text);
    return step;
}

std::set<std::string> marks_to_write(CaptureUpdate& run, const CaptureLesson& lesson,
                                     std::set<std::string> added) {
    for (const std::string& mark : run.marks_of(records::lesson_capture_path(lesson.lesson_path))) {
        if (run.present.contains(std::string(mark_name(mark)))) added.insert(mark);
    }
    return added;
}

LessonStep write_marks(LessonOutput& output, CaptureLesson& lesson,
                       const std::set<std::string>& marks) {
    std::string capture_path = records::lesson_capture_path(lesson.lesson_path);
    LessonStep step = write_temporary(output, records::temporary_path(marks_path(capture_path)),
                                      marks_text(lesson.written_fingerprint, marks));
    lesson.marks_written = step == LessonStep::done;
    return step;
}

}  // namespace tarvo::tools::capupdate
