// build_records: reads every transaction file; sort: groups them by student.
#include <algorithm>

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

void read_transaction_file(RecordsUpdate& run, TransactionEntry& entry) {
    // Opening never blocks and never follows a link: a FIFO, a device or a
    // link named like a transaction file is a file that cannot be opened.
    std::string bytes;
    // Under the file's lock: an append a player began before the claim ends first.
    entry.first_lesson = static_cast<std::uint32_t>(run.lessons.size());
    if (!run.transact.read_whole_file_locked(entry.claimed_name(), bytes)) {
        entry.problems |= file_not_opened;
        return;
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
        return;
    }
    entry.id = line;
    if (!records::is_single_file_name(entry.id)) {
        entry.problems |= user_id_not_a_file_name;
        return;
    }
    entry.needs_class = true;
    if (!file.next(line)) {
        entry.problems |= no_login_time;
        return;
    }
    entry.login_time = records::read_time(line);
    while (file.next(line)) {
        records::TransactionLine read = records::read_transaction_line(line);
        entry.finished = read.kind == records::TransactionLine::Kind::logout;
        if (read.kind == records::TransactionLine::Kind::logout) {
            entry.logout_time = read.time;
        } else if (read.kind == records::TransactionLine::Kind::lesson && read.score >= 1) {
            run.lessons.push_back(
                {run.lesson_path(read.lesson_path), {read.time, read.score, read.tasks}});
            ++entry.lesson_count;
        }
    }
    if (entry.logout_time == 0) entry.problems |= no_logout_time;
}

// A file whose session is over without its logout line (or that could not
// be read whole) is claimed and read again: from then on no player writes
// it (claimed_files.h). A finished file is merged as it is; one whose
// session is in progress waits for a later run.
bool claim_and_read_again(RecordsUpdate& run, TransactionEntry& entry) {
    records::ClaimedInput input{
        entry.file_name,
        records::with_extension(entry.file_name, records::claimed_transaction_extension), false};
    if (machine::DosError error = records::claim(run.transact, input);
        error != machine::DosError::none) {
        print_system_error(run.err,
                           "build_records - cannot claim " +
                               records::path_in(records::transaction_directory, entry.file_name),
                           error);
        entry.skipped = true;
        return !machine::is_device_failure(error);
    }
    // Read again from the start: the first reading's lessons go.
    run.lessons.resize(entry.first_lesson);
    std::string file_name = std::move(entry.file_name);
    entry = TransactionEntry{};
    entry.file_name = std::move(file_name);
    entry.claimed = true;
    read_transaction_file(run, entry);
    return true;
}

}  // namespace

bool build_records(RecordsUpdate& run) {
    run.out << "Reading transaction files.\n";
    bool sessions_writing = false;
    for (TransactionEntry& entry : run.entries) {
        read_transaction_file(run, entry);
        if (entry.claimed || entry.finished) continue;
        if (entry.in_progress) {
            entry.skipped = sessions_writing = true;
        } else if (!claim_and_read_again(run, entry)) {
            return false;
        }
    }
    std::erase_if(run.entries, [](const TransactionEntry& entry) { return entry.skipped; });
    if (!mark_ids_without_class(run)) return false;
    if (run.entries.empty() && sessions_writing) {
        // Every session is still writing.
        run.err << "Tarvo database is up to date!\n";
        return false;
    }
    return true;
}

void sort_transactions(RecordsUpdate& run) {
    run.out << "Sorting transaction records.\n";
    // A student's files in the order of their sessions, whatever their
    // unique names (which wrap and change their digit count); sessions of one
    // login time keep the order of the directory search.
    // An order of indices, then the entries moved into it in place: no
    // second copy of a million entries.
    std::vector<std::uint32_t> order(run.entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        const TransactionEntry& a = run.entries[x];
        const TransactionEntry& b = run.entries[y];
        if (a.id != b.id) return a.id < b.id;
        return a.login_time < b.login_time;
    });
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        // Follow the cycle through `start`: position i takes entry order[i].
        TransactionEntry held = std::move(run.entries[start]);
        std::uint32_t i = start;
        while (order[i] != start) {
            std::uint32_t from = order[i];
            run.entries[i] = std::move(run.entries[from]);
            order[i] = i;
            i = from;
        }
        run.entries[i] = std::move(held);
        order[i] = i;
    }
    run.groups.clear();
    for (std::size_t first = 0; first < run.entries.size();) {
        std::size_t end = first + 1;
        while (end < run.entries.size() && run.entries[end].id == run.entries[first].id) ++end;
        bool has_record_name = records::is_single_file_name(run.entries[first].id);
        run.groups.push_back(
            StudentGroup{.first = first, .end = end, .has_record_name = has_record_name});
        first = end;
    }
}

}  // namespace tarvo::tools::recupdate
