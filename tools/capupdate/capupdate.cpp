// capupdate: merges the captured answers into one lesson capture file per
// lesson, in the order of the lesson script's tasks.
#include "tools/capupdate/capupdate.h"

#include <charconv>
#include <limits>
#include <memory>

#include "common/machine/dos_files.h"
#include "common/records/leftover_files.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate_run.h"
#include "tools/capupdate/merged_marks.h"

namespace tarvo::tools {

namespace capupdate {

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

// The files with answers to a refused lesson stay, and the lessons that
// were updated mark each file that stays as merged.
LessonStep mark_kept_files(CaptureUpdate& run, CapturePass& pass) {
    std::vector<std::set<std::string>> added(pass.lessons.size());
    for (CaptureFileRead& file : pass.files) {
        for (std::size_t lesson : file.lessons)
            file.kept = file.kept || pass.lessons[lesson].refused;
        if (run.single_pass) file.kept = true;
        if (!file.kept) continue;
        for (std::size_t lesson : file.lessons) {
            if (pass.lessons[lesson].temporary_written)
                added[lesson].insert(merged_mark(file.name, file.fingerprint));
        }
    }
    for (std::size_t i = 0; i < pass.lessons.size(); ++i) {
        // A lesson capture file rewritten takes its marks along: they belong
        // to the file they were written with.
        CaptureLesson& lesson = pass.lessons[i];
        if (!lesson.temporary_written) continue;
        if (added[i].empty() &&
            run.marks_of(records::lesson_capture_path(lesson.lesson_path)).empty()) {
            continue;
        }
        if (LessonStep step = update_marks(run, pass.lessons[i], added[i]);
            step != LessonStep::done) {
            // Without its marks the lesson is not replaced either.
            pass.lessons[i].temporary_written = false;
            pass.lessons[i].refused = true;
            if (step == LessonStep::stop) return step;
            run.incomplete = true;
        }
    }
    return LessonStep::done;
}

// The lessons the pass met, each with the steps of its update: its script
// read (once), its responses merged with the passes' before. False when the
// run must stop. A lesson that cannot be updated is reported and refused;
// the others go on.
bool update_lessons(CaptureUpdate& run, CapturePass& pass) {
    for (std::size_t index : pass.pass_lessons) {
        CaptureLesson& lesson = pass.lessons[index];
        // Lesson paths come from files every student can write: only a
        // lesson under \TARVO may name a script to read and a file to write.
        if (!records::is_lesson_path_under_tarvo(lesson.lesson_path)) {
            run.err << "capupdate: lesson " << lesson.lesson_path
                    << " skipped: not a lesson path under \\TARVO\n";
            lesson.done = true;
            continue;
        }
        run.out << lesson.lesson_path << '\n';
        LessonStep step = map_file(run, lesson);
        if (step == LessonStep::stop) return false;
        // A script that cannot be opened stops the lesson's update: the
        // run ends with status 1, once the other lessons are merged.
        if (step == LessonStep::refused) {
            run.incomplete = true;
            lesson.script_missing = true;
            lesson.refused = true;
            continue;
        }
        run.out << "\tUpdating file.\n";
    }
    return true;
}

// Writes the temporary file of every lesson the passes met. False when the
// run must stop.
bool write_lessons(CaptureUpdate& run, CapturePass& pass) {
    prepare_responses(pass);
    for (CaptureLesson& lesson : pass.lessons) {
        if (lesson.done || lesson.refused) continue;
        LessonStep step = update_file(run, lesson, pass.ids);
        if (step == LessonStep::stop) return false;
        lesson.refused = step == LessonStep::refused;
    }
    return mark_kept_files(run, pass) != LessonStep::stop;
}

// The passes read so far are written when they hold this many bytes of
// capture files (or a pass's N files, if more), or when no file is left.
constexpr std::uint64_t bytes_per_write = 64u << 20;

}  // namespace

}  // namespace capupdate

int run_capupdate(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    using namespace capupdate;
    CaptureUpdate run{.out = out,
                      .err = err,
                      .transact = machine::DosDirectory::open(records::transaction_directory)};
    if (!arguments.empty()) {
        run.single_pass = false;
        if (!read_files_per_pass(arguments[0], run.files_per_pass)) {
            err << "usage: capupdate [N] - N, the capture files per pass, must be a positive "
                   "number\n";
            return 1;
        }
    }
    run.errors = machine::DosDirectory::open(records::errors_directory);
    if (!finish_stopped_pass(run)) return 1;
    records::remove_abandoned_temporaries(run.transact);
    bool more_files = true;
    auto passes = std::make_unique<CapturePass>();
    while (more_files) {
        CapturePass& pass = *passes;
        ReadResult read = read_files(run, pass, more_files);
        if (read == ReadResult::no_files) return 1;
        // Passes that stop leave their capture files as they were.
        if (read == ReadResult::stopped || !update_lessons(run, pass) ||
            ((!more_files || pass.bytes_read >= bytes_per_write) && !write_lessons(run, pass))) {
            if (!run.single_pass) release_claims(run, pass);
            return 1;
        }
        if (more_files && pass.bytes_read < bytes_per_write) continue;
        if (!commit_pass(run, pass)) return 1;
        passes = std::make_unique<CapturePass>();
    }
    if (run.incomplete) return 1;
    out << "Capture update completed!\n";
    out.flush();
    return 0;
}

}  // namespace tarvo::tools
