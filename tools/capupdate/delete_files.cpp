// delete_files: puts the new lesson capture files in place.
#include "common/machine/dos_files.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate_run.h"

namespace tarvo::tools::capupdate {

void print_replace_failure(std::ostream& err, const std::string& temporary,
                           const std::string& target, machine::ReplaceStep step,
                           machine::DosError error) {
    switch (step) {
        case machine::ReplaceStep::flush_file:
            print_system_error(err, "delete_files: cannot flush file " + temporary, error);
            break;
        case machine::ReplaceStep::flush_directory:
            // The rename was done; its directory entry may not be on the disk.
            print_system_error(err, "delete_files: cannot flush the directory of " + target, error);
            break;
        case machine::ReplaceStep::none:
        case machine::ReplaceStep::rename:
            print_system_error(err, "delete_files: cannot rename files " + temporary + " " + target,
                               error);
            break;
    }
}

void delete_files(CaptureUpdate& run, CapturePass& pass) {
    for (CaptureLesson& lesson : pass.lessons) {
        if (!lesson.temporary_written) continue;
        std::string capture_path = records::lesson_capture_path(lesson.lesson_path);
        std::string temporary = records::temporary_path(capture_path);
        // One rename: the old file stays until the new one takes its name.
        machine::ReplaceStep step = machine::ReplaceStep::none;
        machine::DosError error = machine::replace_file(temporary, capture_path, &step);
        if (error != machine::DosError::none) {
            print_replace_failure(run.err, temporary, capture_path, step, error);
            if (step != machine::ReplaceStep::flush_directory) continue;
        }
        lesson.done = true;
    }
}

}  // namespace tarvo::tools::capupdate
