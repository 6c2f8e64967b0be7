// get_uids: the roll book's ids and class codes.
#include <string_view>

#include "common/machine/person_text_file.h"
#include "common/records/record_lines.h"
#include "common/records/record_paths.h"
#include "common/records/roll_book.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

namespace {

// The roll book's usable lines one at a time; a longer line is named and
// left out, as in every reader of it.
template <typename Take>
void read_roll_book(RecordsUpdate& run, machine::PersonTextFile& roll, bool name_long_lines,
                    Take take) {
    std::string line;
    for (machine::LineRead read;
         (read = roll.next(line, records::roll_book_line_room)) != machine::LineRead::end;) {
        if (read == machine::LineRead::too_long) {
            if (name_long_lines) {
                run.err << records::line_too_long_message(records::roll_book_path,
                                                          roll.line_number(),
                                                          records::roll_book_line_room)
                        << '\n';
            }
            continue;
        }
        auto entry = records::read_roll_book_line(line);
        if (entry && entry->after_class_directory) take(entry->id);
    }
}

bool open_roll_book(RecordsUpdate& run, machine::PersonTextFile& roll) {
    roll = machine::PersonTextFile::open(records::roll_book_path);
    if (roll) return true;
    run.err << "Cannot open the roll file!\n";
    return false;
}

}  // namespace

// The roll book is read here only to report it, and read again once the
// transaction files have told which ids matter: memory does not grow with it.
bool get_uids(RecordsUpdate& run) {
    run.out << "\nReading student ids and class assignments.\n";
    machine::PersonTextFile roll;
    if (!open_roll_book(run, roll)) return false;
    read_roll_book(run, roll, true, [](std::string_view) {});
    return true;
}

bool mark_ids_without_class(RecordsUpdate& run) {
    machine::PersonTextFile roll;
    if (!open_roll_book(run, roll)) return false;
    // Only whether a wanted id has a class code matters: the ids with one
    // that the transaction files may hold, sorted, for the walk beside the
    // sorted entries (FinalProblems).
    run.ids_with_class = std::make_unique<SortedRuns>(
        run.transact, std::string(ids_work_name),
        [](std::string_view a, std::string_view b) { return a < b; }, run.run_bytes);
    machine::DosError error = machine::DosError::none;
    read_roll_book(run, roll, false, [&](std::string_view id) {
        if (error == machine::DosError::none && run.wanted_ids.may_hold(id))
            error = run.ids_with_class->add(id);
    });
    if (error == machine::DosError::none) error = run.ids_with_class->finish();
    if (error != machine::DosError::none) {
        print_work_file_error(run, "get_uids", ids_work_name, error);
        return false;
    }
    return true;
}

}  // namespace tarvo::tools::recupdate
