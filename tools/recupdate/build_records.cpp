// build_records: reads every transaction file into the run's sorted runs;
// sort: puts them in order by student.
#include <algorithm>
#include <sstream>
#include <utility>

#include "common/machine/clock.h"
#include "common/machine/dos_files.h"
#include "common/records/claimed_files.h"
#include "common/records/dos_text.h"
#include "common/records/journal.h"
#include "common/records/leftover_files.h"
#include "common/records/numbers.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

namespace {

// The last line of the bytes is a whole logout line: the session wrote its
// last line, and no append of it can still be on its way.
bool ends_with_logout(std::string_view bytes) {
    if (!bytes.ends_with('\n')) return false;
    std::string_view rest = bytes.substr(0, bytes.size() - 1);
    if (rest.ends_with('\r')) rest.remove_suffix(1);
    std::size_t start = rest.rfind('\n');
    std::string_view last = start == std::string_view::npos ? rest : rest.substr(start + 1);
    return records::read_transaction_line(last).kind == records::TransactionLine::Kind::logout;
}

// Reads the file into `entry`, its lessons into `lessons` (entry_record.h).
// True when its last line is a whole logout line.
enum class Reading { locked, unlocked, listed_regular };

// `read_before`, when given, holds the bytes a listed regular file read.
bool read_transaction_file(RecordsUpdate& run, TransactionEntry& entry, std::string& lessons,
                           Reading reading, const std::string* read_before = nullptr) {
    // Opening never blocks and never follows a link: a FIFO, a device or a
    // link named like a transaction file is a file that cannot be opened.
    std::string own_bytes;
    lessons.clear();
    // Under the file's lock: an append a player began before the claim ends first.
    std::string name = entry.claimed_name();
    bool read = true;
    if (!read_before) {
        read = reading == Reading::locked     ? run.transact.read_whole_file_locked(name, own_bytes)
               : reading == Reading::unlocked ? run.transact.read_whole_file(name, own_bytes)
                                              : run.transact.read_listed_file(name, own_bytes);
    }
    const std::string& bytes = read_before ? *read_before : own_bytes;
    if (!read) {
        entry.problems |= file_not_opened;
        return false;
    }
    entry.fingerprint = records::content_fingerprint(bytes);
    entry.in_progress = !records::session_is_over(records::read_session_progress(bytes),
                                                  machine::calendar_time()) ||
                        records::waits_for_first_lines(run.transact, entry.claimed_name(), bytes,
                                                       records::transaction_first_lines);
    records::DosTextLines file(bytes);
    std::string_view line;
    if (!file.next(line)) {
        entry.problems |= no_user_id;
        return false;
    }
    entry.id = line;
    if (!records::is_single_file_name(entry.id)) {
        entry.problems |= user_id_not_a_file_name;
        return false;
    }
    entry.needs_class = true;
    if (!file.next(line)) {
        entry.problems |= no_login_time;
        return false;
    }
    entry.login_time = records::read_time(line);
    while (file.next(line)) {
        records::TransactionLine read_line = records::read_transaction_line(line);
        entry.finished = read_line.kind == records::TransactionLine::Kind::logout;
        if (read_line.kind == records::TransactionLine::Kind::logout) {
            entry.logout_time = read_line.time;
        } else if (read_line.kind == records::TransactionLine::Kind::lesson &&
                   read_line.score >= 1) {
            encode_lesson(read_line.lesson_path, {read_line.time, read_line.score, read_line.tasks},
                          lessons);
            ++entry.lesson_count;
        }
    }
    if (entry.logout_time == 0) entry.problems |= no_logout_time;
    return entry.finished && ends_with_logout(bytes);
}

// A file whose last line is a whole logout line is taken as read without
// its lock: its session has written its last line. Any other is read again
// under its lock, as a file a player may still be writing, before anything
// is decided on it. A file that cannot be opened cannot be read locked either.
// A file the listing showed as a regular file is not asked its type again.
void read_input(RecordsUpdate& run, TransactionEntry& entry, std::string& lessons,
                bool listed_regular, const std::string* read_before) {
    TransactionEntry unread = entry;
    if (read_transaction_file(run, entry, lessons,
                              listed_regular ? Reading::listed_regular : Reading::unlocked,
                              read_before) ||
        (entry.problems & file_not_opened))
        return;
    entry = std::move(unread);
    read_transaction_file(run, entry, lessons, Reading::locked);
}

struct ClaimFailure {
    std::string file_name;
    std::string message;
};

// A file whose session is over without its logout line (or that could not
// be read whole) is claimed and read again: from then on no player writes
// it (claimed_files.h). A finished file is merged as it is; one whose
// session is in progress waits for a later run. False when the file waits.
bool claim_and_read_again(RecordsUpdate& run, TransactionEntry& entry, std::string& lessons,
                          std::vector<ClaimFailure>& failures) {
    records::ClaimedInput input{
        entry.file_name,
        records::with_extension(entry.file_name, records::claimed_transaction_extension), false};
    if (machine::DosError error = records::claim(run.transact, input);
        error != machine::DosError::none) {
        std::ostringstream message;
        print_system_error(message,
                           "build_records - cannot claim " +
                               records::path_in(records::transaction_directory, entry.file_name),
                           error);
        failures.push_back({entry.file_name, message.str()});
        run.device_failed = machine::is_device_failure(error);
        return false;
    }
    // Read again from the start: the first reading goes.
    std::string file_name = std::move(entry.file_name);
    entry = TransactionEntry{};
    entry.file_name = std::move(file_name);
    entry.claimed = true;
    read_transaction_file(run, entry, lessons, Reading::locked);
    return true;
}

}  // namespace

void IdFilter::add(std::string_view id) {
    std::size_t hash = std::hash<std::string_view>{}(id);
    std::size_t step = (hash >> 17 | hash << 47) | 1;
    for (int i = 0; i < 3; ++i, hash += step) words_[hash % bits / 64] |= 1ULL << (hash % 64);
}

bool IdFilter::may_hold(std::string_view id) const {
    std::size_t hash = std::hash<std::string_view>{}(id);
    std::size_t step = (hash >> 17 | hash << 47) | 1;
    for (int i = 0; i < 3; ++i, hash += step) {
        if ((words_[hash % bits / 64] & (1ULL << (hash % 64))) == 0) return false;
    }
    return true;
}

void print_work_file_error(RecordsUpdate& run, std::string_view step, std::string_view work_name,
                           machine::DosError error) {
    print_system_error(run.err,
                       std::string(step) + " - cannot use the work file " +
                           records::path_in(records::transaction_directory, work_name),
                       error);
    run.device_failed = true;
}

bool build_records(RecordsUpdate& run) {
    run.out << "Reading transaction files.\n";
    run.entries = std::make_unique<SortedRuns>(run.transact, std::string(sort_work_name),
                                               entry_before, run.run_bytes);
    bool sessions_writing = false;
    std::string record;
    std::string lessons;
    std::vector<ClaimFailure> claim_failures;
    machine::DosError work_error = machine::DosError::none;
    // The inputs as the listing finds them: each player's file, unless a
    // stopped run's claimed file of its name waits (that one is the input);
    // each claimed file the first listing found (a file this run claims is
    // read under its claimed name at once).
    auto take = [&](TransactionEntry& entry, bool regular, const std::string* read_before) {
        read_input(run, entry, lessons, regular, read_before);
        if (!entry.claimed && !entry.finished) {
            if (entry.in_progress) {
                sessions_writing = true;
                return;
            }
            if (!claim_and_read_again(run, entry, lessons, claim_failures)) return;
        }
        if (entry.needs_class) run.wanted_ids.add(entry.id);
        encode_entry(entry, record);
        record += lessons;
        set_lesson_count(record, entry.lesson_count);
        work_error = run.entries->add(record);
        if (work_error != machine::DosError::none) run.device_failed = true;
    };
    // The players' files a few hundred at a time, read from several threads
    // (on a file server the round trips overlap), then taken one by one in
    // the order of the listing.
    struct Pending {
        TransactionEntry entry;
        bool regular = false;
        std::size_t read_slot = SIZE_MAX;
    };
    std::vector<Pending> batch;
    std::vector<std::string> names, contents;
    std::vector<machine::DosError> errors;
    auto take_batch = [&] {
        names.clear();
        for (Pending& pending : batch) {
            if (!pending.regular || pending.entry.claimed) continue;
            pending.read_slot = names.size();
            names.push_back(pending.entry.file_name);
        }
        run.transact.read_listed_files(names, contents, errors, io_threads);
        for (Pending& pending : batch) {
            if (run.device_failed) break;
            std::size_t slot = pending.read_slot;
            bool was_read = slot != SIZE_MAX && errors[slot] == machine::DosError::none;
            take(pending.entry, pending.regular, was_read ? &contents[slot] : nullptr);
        }
        batch.clear();
    };
    run.transact.for_each_file("*.R??", [&](std::string_view name, bool regular) {
        if (run.device_failed || !is_transaction_name(name) ||
            !records::is_single_file_name(name)) {
            return;
        }
        Pending& pending = batch.emplace_back();
        pending.regular = regular;
        TransactionEntry& entry = pending.entry;
        if (is_claimed_name(name)) {
            if (!run.claimed_listed.contains(std::string(name))) {
                batch.pop_back();
                return;
            }
            entry.file_name = records::with_extension(name, records::transaction_extension);
            entry.claimed = true;
        } else {
            if (run.claimed_listed.contains(records::claimed_name_of(name))) {
                batch.pop_back();
                return;
            }
            entry.file_name = name;
        }
        if (batch.size() == io_batch) take_batch();
    });
    take_batch();
    // The claims' messages in the order of the players' names.
    std::stable_sort(
        claim_failures.begin(), claim_failures.end(),
        [](const ClaimFailure& a, const ClaimFailure& b) { return a.file_name < b.file_name; });
    for (const ClaimFailure& failure : claim_failures) run.err << failure.message;
    if (work_error != machine::DosError::none) {
        print_work_file_error(run, "build_records", sort_work_name, work_error);
        return false;
    }
    if (run.device_failed) return false;
    if (!mark_ids_without_class(run)) return false;
    if (run.entries->size() == 0 && sessions_writing) {
        // Every session is still writing.
        run.err << "Tarvo database is up to date!\n";
        return false;
    }
    return true;
}

bool sort_transactions(RecordsUpdate& run) {
    run.out << "Sorting transaction records.\n";
    // A student's files in the order of their sessions, whatever their
    // unique names (which wrap and change their digit count); sessions of one
    // login time in the order of their names.
    if (machine::DosError error = run.entries->finish(); error != machine::DosError::none) {
        print_work_file_error(run, "sort", sort_work_name, error);
        return false;
    }
    return true;
}

FinalProblems::FinalProblems(const RecordsUpdate& run)
    : run_(run), class_ids_(run.ids_with_class->read()) {}

std::uint16_t FinalProblems::of(const GroupedEntries& entries) {
    const EntryView& entry = entries.entry();
    const GroupOutcome& group = run_.groups[entries.group()];
    std::uint16_t problems = entry.problems | group.every_file;
    if (entries.last_of_group()) problems |= group.last_file;
    if (!started_) {
        started_ = true;
        has_class_id_ = class_ids_.next(class_id_);
    }
    // Both in id order: the class ids are walked once.
    while (has_class_id_ && class_id_ < entry.id) has_class_id_ = class_ids_.next(class_id_);
    if (entry.needs_class && !(has_class_id_ && class_id_ == entry.id)) problems |= no_class;
    return problems;
}

}  // namespace tarvo::tools::recupdate
