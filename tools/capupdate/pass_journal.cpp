// The journal of a batch pass: its lesson capture files are replaced and its
// capture files deleted only after the journal naming them is on the disk,
// and a run that finds a journal finishes it first. So every captured
// response is merged exactly once, whatever stops a run.
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "common/machine/dos_files.h"
#include "common/records/journal.h"
#include "common/records/journal_runner.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate_run.h"
#include "tools/capupdate/merged_marks.h"
#include "tools/capupdate/ordered_work.h"

namespace tarvo::tools::capupdate {

namespace {

using machine::DosError;

constexpr records::ToolJournal capupdate_journal{records::capupdate_journal_name,
                                                 records::capupdate_journal_path,
                                                 capupdate_journal_title, "capupdate", ": "};
constexpr std::string_view replace_word = "replace";
constexpr std::string_view delete_word = "delete";

// A lesson capture file path as lesson_capture_path makes it for a lesson
// path under \TARVO: a finishing run replaces nothing else.
bool is_lesson_capture_path(std::string_view path) {
    std::string_view directory = records::capture_directory;
    if (path.size() <= directory.size() + 1 || path.substr(0, directory.size()) != directory ||
        path[directory.size()] != '\\') {
        return false;
    }
    return records::is_lesson_path_under_tarvo("\\TARVO" +
                                               std::string(path.substr(directory.size())));
}

bool is_marks_path(std::string_view path) {
    return path.ends_with(marks_extension) &&
           is_lesson_capture_path(path.substr(0, path.size() - marks_extension.size()));
}

// The pass's steps; `kept` gets the files that stay (their indices).
PassSteps steps_of(CaptureUpdate& run, const CapturePass& pass, std::vector<std::size_t>& kept) {
    PassSteps steps;
    for (const CaptureLesson& lesson : pass.lessons) {
        if (!lesson.temporary_written) continue;
        std::string target = records::lesson_capture_path(lesson.lesson_path);
        steps.replaced.push_back(target);
        // Right after its lesson capture file, and only with it.
        if (lesson.marks_written) steps.replaced.push_back(marks_path(target));
    }
    for (std::size_t index = 0; index < pass.files.size(); ++index) {
        const CaptureFileRead& file = pass.files[index];
        if (file.kept) {
            if (run.single_pass) continue;  // a single pass leaves every file
            bool told = std::all_of(file.lessons.begin(), file.lessons.end(), [&](std::size_t i) {
                return !pass.lessons[i].refused || pass.lessons[i].script_missing;
            });
            if (!told) {
                run.err << "delete_files: " << file.name
                        << " kept: not all of its answers were merged\n";
            }
            run.left_in_place.insert(file.name);
            kept.push_back(index);
            continue;
        }
        steps.inputs.push_back(PassSteps::Input{file.read_as, file.fingerprint});
        run.present.erase(file.name);
    }
    return steps;
}

struct DeleteResult {
    records::InputStep step = records::InputStep::done;
    DosError error = DosError::none;
};

// Deletes the pass's capture files, many at a time: a delete waits for the
// disk to free the file's blocks (a discard, on a disk mounted so), which
// it does outside the directory's lock, and on a file server each delete
// is a round trip. A finishing run (`verify`) first checks that each is the
// file the pass read; a pass deletes the claimed files it read, whose names
// it made, so a name that is gone was deleted already.
std::vector<DeleteResult> delete_inputs(const PassSteps& steps, bool verify) {
    constexpr std::size_t threads = 16;
    std::size_t left = static_cast<std::size_t>(
        std::count_if(steps.inputs.begin(), steps.inputs.end(),
                      [](const PassSteps::Input& input) { return !input.deleted_early; }));
    std::vector<DeleteResult> results(steps.inputs.size());
    if (left == 0) return results;
    // A thread for every 8 files left: each handle costs a few round trips.
    std::vector<machine::DosDirectory> directories;
    for (std::size_t t = 0; t < std::min(threads, (left + 7) / 8); ++t)
        directories.push_back(machine::DosDirectory::open(records::transaction_directory));
    OrderedWork<DeleteResult, machine::DosDirectory> work(
        steps.inputs.size(), 256, std::move(directories),
        [&](std::size_t i, machine::DosDirectory& transact) {
            const PassSteps::Input& input = steps.inputs[i];
            DeleteResult result;
            if (verify) {
                result.step = records::carry_out_input_step(transact, input.name, nullptr,
                                                            input.fingerprint, result.error);
                return result;
            }
            if (input.deleted_early) return result;
            result.error = transact.remove_file(input.name, machine::NameMatch::made_by_system);
            if (result.error == DosError::file_not_found) {
                result.step = records::InputStep::already_done;
                result.error = DosError::none;
            } else if (result.error != DosError::none) {
                result.step = records::InputStep::failed;
            }
            return result;
        });
    for (std::size_t i = 0; i < results.size(); ++i) results[i] = work.take(i);
    return results;
}

// Renames each temporary file still there over its lesson capture file (or
// marks file), then flushes each directory once: the journal stays until
// the capture files are deleted, after the flushes, so a rename the disk
// did not keep is made again by the next run. The temporary files were
// flushed before the journal named them. False when a full disk or an I/O
// error stops a step.
bool replace_lesson_files(CaptureUpdate& run, const PassSteps& steps) {
    struct Directory {
        machine::DosDirectory handle;
        std::string first_target{};  // the first file renamed in it, for a message
    };
    std::map<std::string, Directory> directories;
    bool device_failed = false;
    std::string failed_target;
    for (const std::string& target : steps.replaced) {
        if (!failed_target.empty() && target == marks_path(failed_target)) continue;
        std::string temporary = records::temporary_path(target);
        std::size_t separator = target.rfind('\\');
        std::string name = target.substr(separator + 1);
        auto [entry, added] = directories.try_emplace(target.substr(0, separator));
        Directory& directory = entry->second;
        if (added) directory.handle = machine::DosDirectory::open(entry->first);
        std::string temporary_name = records::temporary_path(name);
        if (!directory.handle.file_exists(temporary_name)) continue;
        if (DosError error = directory.handle.replace_file(temporary_name, name);
            error != DosError::none) {
            print_replace_failure(run.err, temporary, target, machine::ReplaceStep::rename, error);
            device_failed = device_failed || machine::is_device_failure(error);
            failed_target = target;
            continue;
        }
        if (directory.first_target.empty()) directory.first_target = target;
    }
    for (auto& [path, directory] : directories) {
        if (directory.first_target.empty()) continue;
        if (DosError error = directory.handle.sync(); error != DosError::none) {
            print_replace_failure(run.err, records::temporary_path(directory.first_target),
                                  directory.first_target, machine::ReplaceStep::flush_directory,
                                  error);
            device_failed = device_failed || machine::is_device_failure(error);
        }
    }
    return !device_failed;
}

// Deletes the capture files (those not deleted early). False when a full
// disk or an I/O error stops a step: the journal stays for the next run.
bool delete_captures(CaptureUpdate& run, const PassSteps& steps, bool verify) {
    bool deleted = true;
    std::vector<DeleteResult> results = delete_inputs(steps, verify);
    for (std::size_t i = 0; i < steps.inputs.size(); ++i) {
        const DeleteResult& result = results[i];
        std::string path = records::path_in(records::transaction_directory, steps.inputs[i].name);
        switch (result.step) {
            case records::InputStep::done:
            case records::InputStep::already_done: break;
            case records::InputStep::changed:
                run.err << "delete_files: " << path << " kept: not the file the pass read\n";
                break;
            case records::InputStep::failed:
                print_system_error(run.err, "delete_files: cannot delete file " + path,
                                   result.error);
                // A file that cannot be deleted would be merged again: only a
                // passing fault (a full disk, an I/O error) keeps the journal.
                deleted = deleted && !machine::is_device_failure(result.error);
                break;
        }
    }
    if (steps.inputs.empty()) return deleted;
    if (DosError error = run.transact.sync(); error != DosError::none) {
        print_system_error(
            run.err, "delete_files: cannot flush " + std::string(records::transaction_directory),
            error);
        return false;
    }
    return deleted;
}

// Replaces every lesson capture file whose temporary file is still there (a
// finishing run finds the ones already renamed gone), then deletes the
// capture files. A replacement that fails is reported and its temporary
// file stays (so does its marks file: the lesson takes the file's answers
// when it is merged again). False when a full disk or an I/O error stops a
// step: the journal stays for the next run.
bool carry_out(CaptureUpdate& run, const PassSteps& steps, bool verify) {
    // The capture files stay until every response of theirs is in place.
    return replace_lesson_files(run, steps) && delete_captures(run, steps, verify);
}

// Writes each file back under its claimed name, unless it is there as it
// was (a give back that was stopped may have left it torn), and flushes the
// directory. False (reported) when one cannot be written.
bool write_back(CaptureUpdate& run, const std::vector<SavedAnswers>& files, std::string_view step) {
    bool wrote = false;
    for (const SavedAnswers& saved : files) {
        std::string now;
        if (run.transact.read_whole_file(saved.claimed, now) &&
            records::content_fingerprint(now) == saved.fingerprint) {
            continue;
        }
        DosError error = DosError::none;
        machine::DosFile file = run.transact.open_file(saved.claimed, machine::OpenMode::write,
                                                       &error, machine::NameMatch::made_by_system);
        if (!file || !file.write(saved.bytes) || !file.sync() || !file.close()) {
            if (error == DosError::none) error = file.error();
            print_system_error(run.err,
                               std::string(step) + ": cannot write back " +
                                   records::path_in(records::transaction_directory, saved.claimed),
                               error == DosError::none ? DosError::io_error : error);
            return false;
        }
        wrote = true;
    }
    if (!wrote) return true;
    if (DosError error = run.transact.sync(); error != DosError::none) {
        print_system_error(
            run.err,
            std::string(step) + ": cannot flush " + std::string(records::transaction_directory),
            error);
        return false;
    }
    return true;
}

// Once the answers it holds are merged or written back, the answers file goes.
bool remove_answers_file(CaptureUpdate& run, std::string_view step) {
    DosError error = records::remove_journal(run.transact, answers_file_name);
    if (error == DosError::none || error == DosError::file_not_found) return true;
    print_system_error(run.err,
                       std::string(step) + ": cannot remove " +
                           records::path_in(records::transaction_directory, answers_file_name),
                       error);
    return false;
}

constexpr std::string_view finishing_announcement = "Finishing the pass that stopped.\n";

// A stopped run's answers file: every file it holds that the journal (if
// any) does not name merged is written back, as the stopped pass had it
// before it deleted the file. False when the run must stop.
bool give_back_answers(CaptureUpdate& run, const PassSteps* journal) {
    std::string bytes;
    DosError error = DosError::none;
    if (!run.transact.read_whole_file(answers_file_name, bytes, &error)) {
        if (error == DosError::file_not_found) return true;
        print_system_error(run.err,
                           "finish_pass: cannot read " +
                               records::path_in(records::transaction_directory, answers_file_name),
                           error);
        return false;
    }
    if (!journal) run.out << finishing_announcement;
    std::set<std::pair<std::string, std::string>> merged;
    if (journal) {
        for (const PassSteps::Input& input : journal->inputs)
            merged.emplace(input.name, input.fingerprint);
    }
    std::vector<SavedAnswers> files;
    for (SavedAnswers& saved : read_saved_answers(bytes)) {
        if (!merged.contains({saved.claimed, saved.fingerprint})) files.push_back(saved);
    }
    return write_back(run, files, "finish_pass") && remove_answers_file(run, "finish_pass");
}

}  // namespace

std::vector<std::string> journal_steps(const PassSteps& steps) {
    std::vector<std::string> lines;
    lines.reserve(steps.replaced.size() + steps.inputs.size());
    for (const std::string& target : steps.replaced)
        lines.push_back(std::string(replace_word) + " " + target);
    for (const PassSteps::Input& input : steps.inputs)
        lines.push_back(std::string(delete_word) + " " + input.fingerprint + " " + input.name);
    return lines;
}

bool read_journal_steps(const std::vector<std::string>& lines, PassSteps& steps) {
    steps = {};
    for (const std::string& line : lines) {
        records::JournalStep step = records::split_journal_step(line);
        if (step.word == replace_word &&
            (is_lesson_capture_path(step.argument) || is_marks_path(step.argument))) {
            steps.replaced.emplace_back(step.argument);
            continue;
        }
        std::size_t blank = step.argument.find(' ');
        if (step.word != delete_word || blank == std::string_view::npos) return false;
        std::string name(step.argument.substr(blank + 1));
        if (!records::is_single_file_name(name)) return false;
        steps.inputs.push_back(PassSteps::Input{name, std::string(step.argument.substr(0, blank))});
    }
    return true;
}

bool commit_pass(CaptureUpdate& run, CapturePass& pass) {
    std::vector<std::size_t> kept;
    PassSteps steps = steps_of(run, pass, kept);
    // Nothing is replaced or deleted before the journal is written: the
    // next run merges the pass again if it cannot be (the files deleted
    // early are given back from the answers file).
    if (!records::write_tool_journal(run.transact, capupdate_journal, "delete_files",
                                     journal_steps(steps), run.err) ||
        !replace_lesson_files(run, steps)) {
        return false;
    }
    EarlyDeletes::Outcome early = pass.early ? pass.early->finish() : EarlyDeletes::Outcome{};
    auto deleted_early = [&](std::size_t index) {
        return index < early.deleted.size() && early.deleted[index];
    };
    for (std::size_t index = 0, input = 0; index < pass.files.size(); ++index) {
        if (pass.files[index].kept) continue;
        if (input < steps.inputs.size()) steps.inputs[input++].deleted_early = deleted_early(index);
    }
    if (!delete_captures(run, steps, false)) return false;
    // A file that stays but was deleted early is written back before the
    // answers file goes, and gets its player's name back only after.
    std::vector<SavedAnswers> written_back;
    for (std::size_t index : kept) {
        if (!deleted_early(index)) continue;
        written_back.push_back(SavedAnswers{
            pass.files[index].read_as, pass.files[index].fingerprint, *pass.file_bytes[index]});
    }
    if (!write_back(run, written_back, "delete_files") ||
        (early.answers_made && !remove_answers_file(run, "delete_files"))) {
        return false;
    }
    for (std::size_t index : kept) release(run, pass.files[index].name, pass.files[index].read_as);
    return records::remove_tool_journal(run.transact, capupdate_journal, "delete_files", run.err);
}

bool finish_stopped_pass(CaptureUpdate& run) {
    PassSteps steps;
    bool journal_found = false;
    // The journal's steps first, then what the answers file holds that the
    // journal does not name merged; the journal goes last.
    return records::finish_journal(
               run.transact, capupdate_journal, "finish_pass", finishing_announcement, run.out,
               run.err,
               [&](const std::vector<std::string>& lines) {
                   return read_journal_steps(lines, steps);
               },
               [&] {
                   journal_found = true;
                   return carry_out(run, steps, true) && give_back_answers(run, &steps);
               }) &&
           (journal_found || give_back_answers(run, nullptr));
}

}  // namespace tarvo::tools::capupdate
