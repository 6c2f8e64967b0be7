// The journal of recupdate: what is left once the records are replaced, and
// the finishing of a run that stopped before all of it was done.
#include <charconv>

#include "common/machine/dos_files.h"
#include "common/records/claimed_files.h"
#include "common/records/dos_text.h"
#include "common/records/journal.h"
#include "common/records/journal_runner.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

namespace {

using machine::DosError;

// These words open the journal lines: journal_steps writes them and read_journal_steps compares
// them. Changing one makes a journal already on the disk unreadable, and finish_stopped_run then
// ends the run early.
constexpr std::string_view log_word = "log";
constexpr std::string_view report_word = "report";
constexpr std::string_view delete_word = "delete";
constexpr std::string_view move_word = "move";

std::string step(std::string_view word, std::string_view argument) {
    std::string text(word);
    text += ' ';
    text += argument;
    return text;
}

bool read_input_step(std::string_view argument, bool to_errors, InputFile& input) {
    std::size_t blank = argument.find(' ');
    if (blank == std::string_view::npos) return false;
    std::string name(argument.substr(blank + 1));
    if (!records::is_single_file_name(name)) return false;
    input = InputFile{name, to_errors, std::string(argument.substr(0, blank))};
    return true;
}

// Flushes one directory and reports a failure under the `delete_files` prefix, also when
// finish_stopped_run is the caller.
bool sync(RecordsUpdate& run, machine::DosDirectory& handle, std::string_view directory) {
    DosError error = handle.sync();
    if (error == DosError::none) return true;
    print_system_error(run.err, "delete_files - cannot flush " + std::string(directory), error);
    return false;
}

}  // namespace

std::vector<std::string> journal_steps(const RemainingSteps& steps) {
    std::vector<std::string> lines;
    lines.push_back(step(log_word, std::to_string(steps.log_size)));
    // The report ends with a line end; each of its lines is one step.
    std::string_view report = steps.report;
    while (!report.empty()) {
        std::size_t end = report.find('\n');
        lines.push_back(step(report_word, report.substr(0, end)));
        report = end == std::string_view::npos ? std::string_view() : report.substr(end + 1);
    }
    return lines;
}

std::string input_step(const InputFile& input) {
    return step(input.to_errors ? move_word : delete_word, input.fingerprint + " " + input.name);
}

JournalStepRead read_journal_step(std::string_view line, RemainingSteps& steps, InputFile& input) {
    records::JournalStep read = records::split_journal_step(line);
    if (read.word == log_word) {
        const char* end = read.argument.data() + read.argument.size();
        auto [stop, failure] = std::from_chars(read.argument.data(), end, steps.log_size);
        if (failure != std::errc() || stop != end) return JournalStepRead::not_ours;
    } else if (read.word == report_word) {
        steps.report += read.argument;
        steps.report += '\n';
    } else if (read.word == delete_word || read.word == move_word) {
        if (!read_input_step(read.argument, read.word == move_word, input))
            return JournalStepRead::not_ours;
        return JournalStepRead::input;
    } else {
        return JournalStepRead::not_ours;
    }
    return JournalStepRead::first_steps;
}

namespace {

// Deletes or moves one input, and tells what failed; true when it was moved.
// With `verify`, only the very file the stopped run read. `deleted`, when
// given, is how the deletion already done went.
bool carry_out_input(RecordsUpdate& run, const InputFile& input, bool verify,
                     const DosError* deleted = nullptr) {
    std::string path = records::path_in(records::transaction_directory, input.name);
    // The errors directory gets the file under the name its player gave it.
    std::string player_name = records::with_extension(input.name, records::transaction_extension);
    DosError error = DosError::none;
    records::InputStep outcome = records::InputStep::done;
    if (verify) {
        outcome = records::carry_out_input_step(run.transact, input.name,
                                                input.to_errors ? &run.errors : nullptr,
                                                input.fingerprint, error, player_name);
    } else {
        // The files this run has just read: each one host call.
        error = input.to_errors ? run.transact.move_file(input.name, run.errors, player_name)
                : deleted       ? *deleted
                                : run.transact.remove_file(input.name);
        if (error != DosError::none) outcome = records::InputStep::failed;
    }
    switch (outcome) {
        case records::InputStep::done: return input.to_errors;
        case records::InputStep::already_done: break;
        case records::InputStep::changed:
            run.err << "delete_files - " << path << " kept: not the file the update read\n";
            break;
        case records::InputStep::failed:
            // A file that cannot be deleted or moved stays and is merged
            // again by the next run; after a full disk or an I/O error
            // the journal stays too, and the next run finishes the step
            // instead, so the file is reported once.
            run.device_failed = run.device_failed || machine::is_device_failure(error);
            print_system_error(run.err,
                               input.to_errors
                                   ? "delete_files - cannot move " + path + " to " +
                                         records::path_in(records::errors_directory, player_name)
                                   : "delete_files - cannot delete " + path,
                               error);
            break;
    }
    return false;
}

// The deletions and moves reach the disk before the journal goes.
bool sync_inputs(RecordsUpdate& run, bool moved_any) {
    bool synced = sync(run, run.transact, records::transaction_directory);
    if (moved_any) synced = sync(run, run.errors, records::errors_directory) && synced;
    return synced && !run.device_failed;
}

}  // namespace

bool carry_out_inputs(RecordsUpdate& run) {
    bool moved_any = false;
    GroupedEntries entries(*run.entries);
    FinalProblems final_problems(run);
    // A few hundred at a time: the deletions from several threads (on a
    // file server their round trips overlap), then each outcome told, and
    // each move made, in the order of the runs.
    std::vector<InputFile> batch;
    std::vector<std::string> names;
    std::vector<DosError> errors;
    auto carry_out_batch = [&] {
        names.clear();
        for (const InputFile& input : batch) {
            if (!input.to_errors) names.push_back(input.name);
        }
        run.transact.remove_files(names, errors, io_threads);
        std::size_t deleted = 0;
        for (const InputFile& input : batch) {
            const DosError* outcome = input.to_errors ? nullptr : &errors[deleted++];
            moved_any = carry_out_input(run, input, false, outcome) || moved_any;
        }
        batch.clear();
    };
    while (entries.next()) {
        const EntryView& entry = entries.entry();
        batch.push_back({entry.claimed_name(), goes_to_errors(final_problems.of(entries)), {}});
        if (batch.size() == io_batch) carry_out_batch();
    }
    carry_out_batch();
    // A file the list no longer gives stays, and the journal with it: the
    // next run finishes the steps.
    if (DosError error = entries.error(); error != DosError::none) {
        print_work_file_error(run, "delete_files", sort_work_name, error);
    } else if (error = final_problems.error(); error != DosError::none) {
        print_work_file_error(run, "delete_files", ids_work_name, error);
    }
    return sync_inputs(run, moved_any);
}

bool append_report(RecordsUpdate& run) {
    const RemainingSteps& steps = run.remaining;
    DosError error = DosError::none;
    bool existed = machine::file_exists(records::error_log_path);
    machine::DosFile log =
        machine::DosFile::open(records::error_log_path, machine::OpenMode::read_write, &error);
    if (!log && error == DosError::file_not_found)
        log = machine::DosFile::open(records::error_log_path, machine::OpenMode::write, &error);
    if (!log) {
        print_system_error(run.err, "record_errors - cannot open error.log", error);
        // Only a passing fault keeps the report for the next run; an error
        // log that cannot be written ends the step, and later runs go on.
        return !machine::is_device_failure(error);
    }
    // A report a stopped run appended in part (or whole) is cut off first,
    // so that it stands in the log exactly once.
    if (!log.truncate(steps.log_size) || !records::write_dos_text(log, steps.report) ||
        !log.sync() || !log.close()) {
        print_system_error(run.err, "record_errors - cannot write error.log", log.error());
        return !machine::is_device_failure(log.error());
    }
    if (!existed) {
        if (error = machine::sync_directory(records::errors_directory); error != DosError::none) {
            print_system_error(run.err, "record_errors - cannot flush error.log", error);
            return false;
        }
    }
    return true;
}

bool finish_stopped_run(RecordsUpdate& run) {
    // Read twice, nothing of it kept but its report: a journal of a million
    // inputs costs no memory. The first reading checks every step, the
    // second carries out the inputs' steps, only the very files read.
    bool moved_any = false;
    InputFile input;
    bool finished = records::finish_journal(
        run.transact, recupdate_journal, "finish_update", "Finishing the update that stopped.\n",
        run.out, run.err,
        [&](std::string_view line) {
            return read_journal_step(line, run.remaining, input) != JournalStepRead::not_ours;
        },
        [&](std::string_view line) {
            RemainingSteps ignored;
            if (read_journal_step(line, ignored, input) == JournalStepRead::input)
                moved_any = carry_out_input(run, input, true) || moved_any;
            return true;
        },
        [&] { return sync_inputs(run, moved_any) && append_report(run); });
    run.remaining = {};
    return finished;
}

}  // namespace tarvo::tools::recupdate
