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
#include "tools/capupdate/ordered_work.h"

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

// Runs `step` for the lessons 0 .. count-1 a few at a time, and hands each
// result to `told` in their order, once the lesson's messages are told;
// `told` returns false when the run stops there.
template <class Step, class Told>
void in_parallel(CaptureUpdate& run, std::size_t count, Step step, Told told) {
    struct Done {
        LessonStep step = LessonStep::done;
        std::string err;
        bool incomplete = false;
    };
    std::mutex machine_calls;
    constexpr std::size_t threads = 4;
    OrderedWork<Done, int> work(count, threads, std::vector<int>(std::min(threads, count)),
                                [&](std::size_t i, int&) {
                                    LessonOutput output{machine_calls};
                                    Done done;
                                    done.step = step(i, output);
                                    done.err = output.err.str();
                                    done.incomplete = output.incomplete;
                                    return done;
                                });
    for (std::size_t i = 0; i < count; ++i) {
        Done done = work.take(i);
        run.err << done.err;
        run.incomplete = run.incomplete || done.incomplete;
        if (!told(i, done.step)) return;
    }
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
    // A lesson capture file rewritten takes its marks along: they belong to
    // the file they were written with.
    std::vector<std::size_t> marked;
    std::vector<std::set<std::string>> marks;
    for (std::size_t i = 0; i < pass.lessons.size(); ++i) {
        CaptureLesson& lesson = pass.lessons[i];
        if (!lesson.temporary_written) continue;
        if (added[i].empty() &&
            run.marks_of(records::lesson_capture_path(lesson.lesson_path)).empty()) {
            continue;
        }
        marked.push_back(i);
        marks.push_back(marks_to_write(run, lesson, std::move(added[i])));
    }
    bool stop = false;
    in_parallel(
        run, marked.size(),
        [&](std::size_t k, LessonOutput& output) {
            return write_marks(output, pass.lessons[marked[k]], marks[k]);
        },
        [&](std::size_t k, LessonStep step) {
            CaptureLesson& lesson = pass.lessons[marked[k]];
            if (step == LessonStep::done) {
                run.marks[records::lesson_capture_path(lesson.lesson_path)] = std::move(marks[k]);
                return true;
            }
            // Without its marks the lesson is not replaced either.
            lesson.temporary_written = false;
            lesson.refused = true;
            stop = step == LessonStep::stop;
            return !stop;
        });
    if (stop) return LessonStep::stop;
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
    std::vector<CaptureLesson*> lessons;
    for (CaptureLesson& lesson : pass.lessons) {
        if (!lesson.done && !lesson.refused) lessons.push_back(&lesson);
    }
    // A few lessons at a time: merging is work for a core, and each
    // temporary file's flush waits for the disk.
    bool stopped = false;
    in_parallel(
        run, lessons.size(),
        [&](std::size_t i, LessonOutput& output) {
            return update_file(output, *lessons[i], pass.ids);
        },
        [&](std::size_t i, LessonStep step) {
            stopped = step == LessonStep::stop;
            lessons[i]->refused = step == LessonStep::refused;
            return !stopped;
        });
    if (stopped) return false;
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
        if (!commit_pass(run, pass)) {
            end_reading(run);
            return 1;
        }
        passes = std::make_unique<CapturePass>();
    }
    end_reading(run);
    if (run.incomplete) return 1;
    out << "Capture update completed!\n";
    out.flush();
    return 0;
}

}  // namespace tarvo::tools
