// build_records: reads every transaction file; sort: groups them by student.
#include <algorithm>

#include "common/machine/clock.h"
#include "common/machine/dos_files.h"
#include "common/records/claimed_files.h"
#include "common/records/dos_text.h"
#include "common/records/journal.h"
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
    if (!run.transact.read_whole_file_locked(entry.claimed_name, bytes)) {
        entry.problems |= file_not_opened;
        return;
    }
    entry.fingerprint = records::content_fingerprint(bytes);
    entry.in_progress =
        !records::session_is_over(records::read_session_progress(bytes), machine::calendar_time());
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
    if (auto roll = run.class_of_id.find(entry.id); roll != run.class_of_id.end()) {
        entry.class_code = roll->second;
    } else {
        entry.problems |= no_class;
    }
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
            entry.lessons.push_back(
                {std::string(read.lesson_path), {read.time, read.score, read.tasks}});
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
    std::string file_name = std::move(entry.file_name);
    entry = TransactionEntry{};
    entry.file_name = std::move(file_name);
    entry.claimed_name = input.claimed;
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
    if (run.entries.empty() && sessions_writing) {
        // Every session is still writing.
        run.err << "Tarvo database is up to date!\n";
        return false;
    }
    return true;
}

void sort_transactions(RecordsUpdate& run) {
    run.out << "Sorting transaction records.\n";
    // Stable: the files of one student keep the order of the directory search.
    std::stable_sort(
        run.entries.begin(), run.entries.end(),
        [](const TransactionEntry& a, const TransactionEntry& b) { return a.id < b.id; });
    run.groups.clear();
    for (std::size_t first = 0; first < run.entries.size();) {
        std::size_t end = first + 1;
        while (end < run.entries.size() && run.entries[end].id == run.entries[first].id) ++end;
        bool has_record_name = records::is_single_file_name(run.entries[first].id);
        run.groups.push_back(
            StudentGroup{first, end, has_record_name, false, machine::DosError::none});
        first = end;
    }
}

}  // namespace tarvo::tools::recupdate
