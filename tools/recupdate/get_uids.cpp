// get_uids: the roll book's ids and class codes.
#include <string_view>
#include <unordered_set>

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
    std::unordered_set<std::string_view> wanted;
    for (const TransactionEntry& entry : run.entries) {
        if (entry.needs_class) wanted.insert(entry.id);
    }
    machine::PersonTextFile roll;
    if (!open_roll_book(run, roll)) return false;
    // Only whether a wanted id has a class code matters.
    std::unordered_set<std::string> with_class;
    read_roll_book(run, roll, false, [&](std::string_view id) {
        if (wanted.contains(id)) with_class.emplace(id);
    });
    for (TransactionEntry& entry : run.entries) {
        if (entry.needs_class && !with_class.contains(entry.id)) entry.problems |= no_class;
    }
    return true;
}

}  // namespace tarvo::tools::recupdate
