// read_files: the capture files of one pass, grouped by lesson and task.
#include <algorithm>
#include <memory>
#include <vector>

#include "common/machine/clock.h"
#include "common/machine/dos_directory.h"
#include "common/machine/dos_files.h"
#include "common/machine/find_file.h"
#include "common/records/capture_file.h"
#include "common/records/dos_text.h"
#include "common/records/journal.h"
#include "common/records/leftover_files.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate_run.h"
#include "tools/capupdate/merged_marks.h"
#include "tools/capupdate/ordered_work.h"

namespace tarvo::tools::capupdate {

namespace {

std::vector<records::ClaimedInput> capture_file_names(CaptureUpdate& run, bool& found_any) {
    // One search for both kinds of name: `*.CAP` and `*.CPK`.
    std::string pattern = records::path_in(records::transaction_directory, "*.C??");
    std::vector<std::string> names;
    std::string name;
    std::uint16_t attribute = 0;
    found_any = false;
    for (bool found = machine::find_file(pattern.c_str(), name, attribute); found;
         found = machine::find_file(nullptr, name, attribute)) {
        if (!name.ends_with(records::capture_extension) &&
            !name.ends_with(records::claimed_capture_extension)) {
            continue;
        }
        found_any = true;
        if (run.left_in_place.contains(name)) continue;
        if (!records::is_single_file_name(name)) {
            run.err << "read_files: " << name << " skipped: not a plain file name\n";
            run.left_in_place.insert(name);
            continue;
        }
        names.push_back(name);
    }
    return records::list_inputs(names, records::capture_extension,
                                records::claimed_capture_extension);
}

// A capture file without an id line holds no answer: a player was stopped
// before it wrote one. A batch pass sets it aside in the errors directory,
// under its player's name; a single pass leaves it, as it leaves every file.
void set_aside_empty_file(CaptureUpdate& run, const records::ClaimedInput& input) {
    std::string message = "read_files: no uid in " + input.name + ": the file has no id line";
    if (run.single_pass) {
        run.err << message << '\n';
        return;
    }
    std::string moved = records::path_in(records::errors_directory, input.name);
    machine::DosError error = run.transact.move_file(input.claimed, run.errors, input.name);
    if (error == machine::DosError::none) error = run.errors.sync();
    if (error == machine::DosError::none) {
        run.err << message << ", moved to " << moved << '\n';
        return;
    }
    print_system_error(run.err, message + ", cannot move it to " + moved, error);
    release(run, input.name, input.claimed);
}

// The sessions' order: each pass's responses arrive file by file in the
// order of the sessions, whatever the files' names, so that of equal answers
// the later one goes first.
void order_by_session(CapturePass& pass) {
    std::vector<std::size_t> order(pass.files.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const CaptureFileRead& x = pass.files[a];
        const CaptureFileRead& y = pass.files[b];
        if (x.pass_number != y.pass_number) return x.pass_number < y.pass_number;
        return x.session_time < y.session_time;
    });
    std::vector<std::uint64_t> rank(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    for (CaptureLesson& lesson : pass.lessons) {
        for (CaptureTask& task : lesson.tasks) {
            for (Response& response : task.responses) {
                const CaptureFileRead& file = pass.files[response.id];
                response.arrival =
                    rank[response.id] << 40 | (response.arrival - file.first_arrival);
            }
        }
    }
}

// A capture file whose student has a session in progress may still grow:
// it waits for a later run (claimed_files.h).
bool may_still_grow(const CaptureUpdate& run, machine::DosDirectory& transact,
                    const records::ClaimedInput& input) {
    if (input.is_claimed || run.students_writing.empty()) return false;
    std::string bytes;
    if (!transact.read_whole_file(input.name, bytes)) return false;
    // Made a moment ago, where names are made by an exclusive create: its
    // player is about to write the id line, so it is not an empty file yet.
    if (records::waits_for_first_lines(transact, input.name, bytes, records::capture_first_lines)) {
        return true;
    }
    records::DosTextLines file(bytes);
    std::string_view id;
    return file.next(id) && run.students_writing.contains(std::string(id));
}

}  // namespace

// What the steps of one listed capture file found, done ahead of the pass
// that takes it: in batch mode the check for a session in progress and the
// claim, then the read; the file's lines read into place.
struct ReadAhead {
    bool waits = false;  // its student's session is in progress
    machine::DosError claim_error = machine::DosError::none;
    bool claimed_now = false;  // claimed by this step
    bool read = false;
    machine::DosError read_error = machine::DosError::none;
    std::unique_ptr<std::string> bytes;  // the views below point into it
    bool has_id = false;
    std::string_view id;
    std::vector<records::CaptureLine> lines;  // the lines after the id, skipped ones left out
    std::string fingerprint;
};

struct InputReading {
    OrderedWork<ReadAhead, machine::DosDirectory> work;
    template <class... Arguments>
    explicit InputReading(Arguments&&... arguments) : work(std::forward<Arguments>(arguments)...) {}
};

namespace {

ReadAhead read_ahead(const CaptureUpdate& run, const records::ClaimedInput& listed,
                     machine::DosDirectory& transact) {
    ReadAhead ahead;
    records::ClaimedInput input = listed;
    if (!run.single_pass) {
        if (may_still_grow(run, transact, input)) {
            ahead.waits = true;
            return ahead;
        }
        ahead.claim_error = records::claim(transact, input);
        if (ahead.claim_error != machine::DosError::none) return ahead;
        ahead.claimed_now = !listed.is_claimed;
    }
    // Never blocks and never follows a link: a FIFO, a device or a link
    // named like a capture file is a file that cannot be opened. Under the
    // file's lock: an append a player began before the claim ends first.
    ahead.bytes = std::make_unique<std::string>();
    ahead.read = transact.read_whole_file_locked(input.is_claimed ? input.claimed : input.name,
                                                 *ahead.bytes, &ahead.read_error);
    if (!ahead.read) return ahead;
    records::DosTextLines file(*ahead.bytes);
    ahead.has_id = file.next(ahead.id);
    if (!ahead.has_id) return ahead;
    ahead.fingerprint = records::content_fingerprint(*ahead.bytes);
    std::string_view line;
    while (file.next(line)) {
        records::CaptureLine captured = records::read_capture_line(line);
        if (captured.kind != records::CaptureLine::Kind::skipped) ahead.lines.push_back(captured);
    }
    return ahead;
}

// Files read ahead of the pass that takes them, and threads that read them.
constexpr std::size_t files_ahead = 64;
constexpr std::size_t reading_threads = 4;

void start_reading(CaptureUpdate& run) {
    std::vector<machine::DosDirectory> directories;
    std::size_t threads = std::min(reading_threads, std::max<std::size_t>(run.listed.size(), 1));
    // Each thread its own handle of the directory, opened here, before the threads start.
    for (std::size_t t = 0; t < threads; ++t)
        directories.push_back(machine::DosDirectory::open(records::transaction_directory));
    run.reading =
        std::make_shared<InputReading>(run.listed.size(), files_ahead, std::move(directories),
                                       [&run](std::size_t job, machine::DosDirectory& transact) {
                                           return read_ahead(run, run.listed[job], transact);
                                       });
}

// The answers of one capture file read ahead, into the pass. False when the
// file is reported and left in place.
bool take_capture_file(CaptureUpdate& run, CapturePass& pass, const records::ClaimedInput& input,
                       ReadAhead& ahead) {
    const std::string& name = input.name;
    const std::string& read_as = input.is_claimed ? input.claimed : input.name;
    if (!ahead.read) {
        print_system_error(
            run.err, "Cannot open file " + records::path_in(records::transaction_directory, name),
            ahead.read_error);
        if (!run.single_pass) release(run, input.name, input.claimed);
        return false;
    }
    if (!ahead.has_id) {
        set_aside_empty_file(run, input);
        return false;
    }
    auto id = static_cast<std::uint32_t>(pass.ids.size());
    pass.ids.emplace_back(ahead.id);
    CaptureFileRead read{.name = name,
                         .read_as = read_as,
                         .fingerprint = std::move(ahead.fingerprint),
                         .first_arrival = pass.arrivals,
                         .pass_number = pass.passes};
    pass.bytes_read += ahead.bytes->size();
    std::string mark = merged_mark(name, read.fingerprint);
    CaptureLesson* lesson = nullptr;
    std::size_t lesson_index = 0;
    CaptureTask* task = nullptr;  // the last response's: the next is mostly to the same
    bool timed = false;
    bool lesson_answered = false;  // the file has answers to the current lesson
    for (const records::CaptureLine& captured : ahead.lines) {
        if (captured.kind == records::CaptureLine::Kind::lesson_header) {
            if (!timed) read.session_time = captured.time;
            timed = true;
            task = nullptr;
            lesson = nullptr;
            lesson_answered = false;
            // Answers a lesson capture file holds already (the file stayed) are passed by.
            if (records::is_lesson_path_under_tarvo(captured.lesson_path) &&
                run.marks_of(records::lesson_capture_path(captured.lesson_path)).contains(mark)) {
                continue;
            }
            lesson_index = pass.lesson(captured.lesson_path);
            lesson = &pass.lessons[lesson_index];
        } else if (lesson) {
            if (!task || task->name != captured.task_name) task = &lesson->task(captured.task_name);
            if (!lesson_answered) read.lessons.insert(lesson_index);
            lesson_answered = true;
            task->responses.push_back(
                Response{id, pass.arrivals++, captured.correct, captured.answer});
        }
    }
    pass.file_bytes.push_back(std::move(ahead.bytes));
    pass.files.push_back(std::move(read));
    return true;
}

// Delete threads: a delete waits for the disk or the file server, not for
// a core.
constexpr std::size_t deleting_threads = 16;

// The file the pass took last: its bytes go to the answers file, and it is
// deleted once they are there.
void save_and_delete(CaptureUpdate& run, CapturePass& pass) {
    if (!pass.early) {
        // Each thread its own handle, opened here, before the threads start.
        std::vector<machine::DosDirectory> deleting;
        std::size_t left = run.listed.size() - run.next_listed;
        // A thread for every 32 files: each handle costs a few round trips.
        std::size_t threads = std::min(deleting_threads, std::max<std::size_t>(left / 32, 1));
        for (std::size_t t = 0; t < threads; ++t)
            deleting.push_back(machine::DosDirectory::open(records::transaction_directory));
        // Pieces of an eighth of the files (64 at most), so that a small run
        // flushes a few times, not once a file.
        pass.early = std::make_unique<EarlyDeletes>(
            machine::DosDirectory::open(records::transaction_directory), std::move(deleting),
            std::min<std::size_t>(64, left / 8));
    }
    const CaptureFileRead& file = pass.files.back();
    pass.early->add(file.read_as, file.fingerprint, *pass.file_bytes.back());
}

}  // namespace

void release(CaptureUpdate& run, const std::string& name, const std::string& claimed) {
    machine::DosError error = run.transact.rename_within(claimed, name);
    // A file that keeps its claimed name (its name was taken meanwhile, or a
    // fault) is taken by the next run all the same; only a fault is told.
    if (machine::is_device_failure(error)) {
        print_system_error(
            run.err,
            "read_files: " + records::path_in(records::transaction_directory, claimed) +
                " keeps its claimed name",
            error);
    }
}

void release_claims(CaptureUpdate& run, CapturePass& pass) {
    EarlyDeletes::Outcome early = pass.early ? pass.early->finish() : EarlyDeletes::Outcome{};
    for (std::size_t i = 0; i < pass.files.size(); ++i) {
        // One the answers file may hold stays claimed, or gone with its
        // answers there: the next run gives it back under its claimed name.
        if (i < early.saved.size() && early.saved[i]) continue;
        release(run, pass.files[i].name, pass.files[i].read_as);
    }
    end_reading(run);
}

void end_reading(CaptureUpdate& run) {
    if (!run.reading) return;
    for (auto& [job, ahead] : run.reading->work.stop()) {
        const records::ClaimedInput& input = run.listed[job];
        if (ahead.claimed_now) release(run, input.name, input.claimed);
    }
    run.reading.reset();
}

ReadResult read_files(CaptureUpdate& run, CapturePass& pass, bool& more_files) {
    run.out << "Reading '.CAP' files.\n";
    // One search for the run: the files of each pass are the next ones of
    // its listing, so a directory that also holds a night's transaction
    // files is read once, not once a pass.
    if (!run.have_listed) {
        bool found_any = false;
        run.listed = capture_file_names(run, found_any);
        for (const records::ClaimedInput& input : run.listed) run.present.insert(input.name);
        run.next_listed = 0;
        run.have_listed = true;
        // Searched after the capture files: see students_in_session.
        if (!run.single_pass)
            run.students_writing =
                records::students_in_session(run.transact, machine::calendar_time());
        if (!found_any) {
            run.err << "No capture files to update!\n";
            more_files = false;
            return ReadResult::no_files;
        }
    }
    std::vector<records::ClaimedInput>& names = run.listed;
    std::size_t& next = run.next_listed;
    if (!run.reading) start_reading(run);
    pass.next_pass();
    std::size_t first_file = pass.files.size();
    for (; next < names.size() &&
           (run.single_pass || pass.files.size() - first_file < run.files_per_pass);
         ++next) {
        records::ClaimedInput& input = names[next];
        ReadAhead ahead = run.reading->work.take(next);
        if (ahead.waits) continue;
        run.out << '\t' << input.name << '\n';
        // A batch pass claims each file before it reads it; a single pass
        // leaves the files as they are.
        if (!run.single_pass) {
            if (machine::DosError error = ahead.claim_error; error != machine::DosError::none) {
                print_system_error(run.err,
                                   "read_files: cannot claim " +
                                       records::path_in(records::transaction_directory, input.name),
                                   error);
                run.left_in_place.insert(input.name);
                if (!machine::is_device_failure(error)) continue;
                more_files = false;
                return ReadResult::stopped;
            }
            input.is_claimed = true;
        }
        if (!take_capture_file(run, pass, input, ahead)) {
            run.left_in_place.insert(input.name);
            continue;
        }
        if (!run.single_pass) save_and_delete(run, pass);
    }
    more_files = next < names.size();
    return ReadResult::read;
}

void prepare_responses(CapturePass& pass) {
    order_by_session(pass);
    sort_all_responses(pass.lessons);
}

}  // namespace tarvo::tools::capupdate

namespace tarvo::tools::capupdate {

const std::set<std::string>& CaptureUpdate::marks_of(const std::string& capture_path) {
    auto found = marks.find(capture_path);
    if (found == marks.end()) found = marks.emplace(capture_path, read_marks(capture_path)).first;
    return found->second;
}

}  // namespace tarvo::tools::capupdate
