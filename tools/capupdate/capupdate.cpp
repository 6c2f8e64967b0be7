// capupdate: merges the captured answers into one lesson capture file per
// lesson, in the order of the lesson script's tasks.
#include "tools/capupdate/capupdate.h"

#include <charconv>
#include <limits>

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

// False when the run must stop.
bool update_lessons(CaptureUpdate& run, CapturePass& pass) {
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
    CaptureUpdate run{out, err, true, 0, {}};
    if (!arguments.empty()) {
        run.single_pass = false;
        if (!read_files_per_pass(arguments[0], run.files_per_pass)) {
            err << "usage: capupdate [N] - N, the capture files per pass, must be a positive "
                   "number\n";
            return 1;
        }
    }
    bool more_files = true;
    while (more_files) {
        CapturePass pass;
        if (read_files(run, pass, more_files) == ReadResult::no_files) return 1;
        if (!update_lessons(run, pass)) return 1;
        delete_files(run, pass);
        // Only now, with the pass's lesson capture files in place, may its
        // capture files go: a stopped pass loses no response.
        if (!run.single_pass) delete_capture_files(run, pass);
    }
    out << "Capture update completed!\n";
    out.flush();
    return 0;
}

}  // namespace tarvo::tools
