// delete_files: puts the new lesson capture files in place; in batch mode
// the capture files go once their responses are all in place.
#include "common/machine/dos_files.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate_run.h"

namespace tarvo::tools::capupdate {

void delete_files(CaptureUpdate& run, CapturePass& pass) {
    for (CaptureLesson& lesson : pass.lessons) {
        if (!lesson.temporary_written) continue;
        std::string capture_path = records::lesson_capture_path(lesson.lesson_path);
        std::string temporary = records::temporary_path(capture_path);
        // One rename: the old file stays until the new one takes its name.
        machine::DosError error = machine::replace_file(temporary, capture_path);
        if (error != machine::DosError::none) {
            print_system_error(
                run.err,
                "delete_files: cannot rename files " + temporary + " " + capture_path + ": ",
                error);
            continue;
        }
        lesson.done = true;
    }
}

void delete_capture_files(CaptureUpdate& run, const CapturePass& pass) {
    for (const CaptureFileRead& file : pass.files) {
        bool merged = true;
        for (std::size_t lesson : file.lessons) merged = merged && pass.lessons[lesson].done;
        if (!merged) {
            run.err << "delete_files: " << file.name
                    << " kept: not all of its answers were merged\n";
            run.left_in_place.insert(file.name);
            continue;
        }
        std::string path = records::path_in(records::transaction_directory, file.name);
        if (machine::DosError error = machine::remove_file(path);
            error != machine::DosError::none) {
            print_system_error(run.err, "delete_files: cannot delete file " + path + ": ", error);
            run.left_in_place.insert(file.name);
        }
    }
}

}  // namespace tarvo::tools::capupdate
