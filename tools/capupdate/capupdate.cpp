// capupdate: merges the captured answers into one lesson capture file per
// lesson, in the order of the lesson script's tasks.
#include "tools/capupdate/capupdate.h"

#include <charconv>
#include <limits>

#include "common/machine/dos_files.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate_run.h"

namespace tarvo::tools {

namespace capupdate {

void print_system_error(std::ostream& err, std::string_view prefix, machine::DosError error) {
    err << prefix << machine::dos_error_text(error) << '\n';
}

namespace {

// The count of capture files per pass: a positive decimal number.
bool read_files_per_pass(const std::string& argument, std::size_t& count) {
    const char* end = argument.data() + argument.size();
    auto [stop, failure] = std::from_chars(argument.data(), end, count);
    if (failure == std::errc::result_out_of_range && stop == end) {
        count = std::numeric_limits<std::size_t>::max();
        return true;
    }
    return failure == std::errc() && stop == end && count > 0;
}

// An existing lesson capture file that cannot be read is never replaced.
bool old_file_unreadable(const CaptureLesson& lesson) {
    machine::DosError error = machine::DosError::none;
    machine::DosFile file = machine::DosFile::open(records::lesson_capture_path(lesson.lesson_path),
                                                   machine::OpenMode::read, &error);
    return !file && error != machine::DosError::file_not_found &&
           error != machine::DosError::path_not_found;
}

// Batch mode: a capture file with answers to a lesson that cannot be updated
// stays whole for a later run, so none of its answers goes anywhere now; else
// its other lessons would hold them when the later run merges it again.
void keep_files_of_unreadable_lessons(CapturePass& pass) {
    std::vector<bool> unreadable(pass.lessons.size(), false);
    for (std::size_t i = 0; i < pass.lessons.size(); ++i) {
        const CaptureLesson& lesson = pass.lessons[i];
        unreadable[i] =
            records::is_lesson_path_under_tarvo(lesson.lesson_path) && old_file_unreadable(lesson);
    }
    std::vector<bool> kept_id(pass.ids.size(), false);
    bool any = false;
    for (std::size_t f = 0; f < pass.files.size(); ++f) {
        for (std::size_t lesson : pass.files[f].lessons) {
            if (unreadable[lesson]) pass.files[f].kept = true;
        }
        kept_id[f] = pass.files[f].kept;  // one id per file read, in the same order
        any = any || pass.files[f].kept;
    }
    if (!any) return;
    for (CaptureLesson& lesson : pass.lessons) {
        for (CaptureTask& task : lesson.tasks)
            std::erase_if(task.responses, [&](const Response& r) { return kept_id[r.id]; });
    }
}

// False when the run must stop.
bool update_lessons(CaptureUpdate& run, CapturePass& pass) {
    if (!run.single_pass) keep_files_of_unreadable_lessons(pass);
    std::vector<ChainLink> chain;
    for (CaptureLesson& lesson : pass.lessons) {
        // Lesson paths come from files every student can write: only a
        // lesson under \TARVO may name a script to read and a file to write.
        if (!records::is_lesson_path_under_tarvo(lesson.lesson_path)) {
            run.err << "capupdate: lesson " << lesson.lesson_path
                    << " skipped: not a lesson path under \\TARVO\n";
            lesson.done = true;
            continue;
        }
        run.out << lesson.lesson_path << '\n';
        if (!map_file(run, lesson, chain)) return false;
        if (!update_file(run, lesson, chain, pass.ids)) return false;
    }
    return true;
}

}  // namespace

}  // namespace capupdate

int run_capupdate(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    using namespace capupdate;
    CaptureUpdate run{
        out, err, true,  0, {}, machine::DosDirectory::open(records::transaction_directory),
        {},  0,   false, {}};
    if (!arguments.empty()) {
        run.single_pass = false;
        if (!read_files_per_pass(arguments[0], run.files_per_pass)) {
            err << "usage: capupdate [N] - N, the capture files per pass, must be a positive "
                   "number\n";
            return 1;
        }
    }
    if (!finish_stopped_pass(run)) return 1;
    bool more_files = true;
    while (more_files) {
        CapturePass pass;
        ReadResult read = read_files(run, pass, more_files);
        if (read == ReadResult::no_files) return 1;
        // A pass that stops leaves its capture files as they were.
        if (read == ReadResult::stopped || !update_lessons(run, pass)) {
            if (!run.single_pass) release_claims(run, pass);
            return 1;
        }
        if (run.single_pass) {
            delete_files(run, pass);
        } else if (!commit_pass(run, pass)) {
            return 1;
        }
    }
    out << "Capture update completed!\n";
    out.flush();
    return 0;
}

}  // namespace tarvo::tools
