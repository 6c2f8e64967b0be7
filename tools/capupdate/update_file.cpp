// update_file: writes a lesson's new capture file as `<file>.$$$`.
#include "common/machine/dos_files.h"
#include "common/records/lesson_capture_file.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate_run.h"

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

}  // namespace

bool update_file(CaptureUpdate& run, CaptureLesson& lesson, const std::vector<ChainLink>& chain,
                 const std::vector<std::string>& ids) {
    run.out << "\tUpdating file.\n";
    std::string capture_path = records::lesson_capture_path(lesson.lesson_path);
    std::vector<OldSection> old;
    DosError error = DosError::none;
    DosFile old_file = DosFile::open(capture_path, OpenMode::read, &error);
    if (old_file) {
        read_old_sections(old_file, old);
        old_file.close();
    } else if (error != DosError::file_not_found && error != DosError::path_not_found) {
        // An old file that exists but cannot be read is never replaced: its
        // responses would be lost.
        print_system_error(run.err, "update_file: cannot read file " + capture_path, error);
        return true;
    }

    std::string temporary = records::temporary_path(capture_path);
    DosFile output = DosFile::open(temporary, OpenMode::write, &error);
    if (!output) {
        print_system_error(run.err, "update_file: cannot open file " + temporary, error);
        return false;
    }
    std::string text;
    merge_lesson_capture(chain, old, lesson, ids, text);
    // Flushed now: the journal may name it only once it is on the disk.
    if (!output.write(text) || !output.sync() || !output.close()) {
        print_system_error(run.err, "update_file: cannot write file " + temporary, output.error());
        return false;
    }
    lesson.temporary_written = true;
    return true;
}

}  // namespace tarvo::tools::capupdate
