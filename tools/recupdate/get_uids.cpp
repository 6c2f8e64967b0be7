// get_uids: the roll book's ids and class codes.
#include "common/machine/person_text_file.h"
#include "common/records/record_lines.h"
#include "common/records/record_paths.h"
#include "common/records/roll_book.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

bool get_uids(RecordsUpdate& run) {
    run.out << "\nReading student ids and class assignments.\n";
    machine::PersonTextFile roll = machine::PersonTextFile::open(records::roll_book_path);
    if (!roll) {
        run.err << "Cannot open the roll file!\n";
        return false;
    }
    std::string line;
    for (machine::LineRead read;
         (read = roll.next(line, records::roll_book_line_room)) != machine::LineRead::end;) {
        if (read == machine::LineRead::too_long) {
            run.err << records::line_too_long_message(records::roll_book_path, roll.line_number(),
                                                      records::roll_book_line_room)
                    << '\n';
            continue;
        }
        auto entry = records::read_roll_book_line(line);
        if (!entry || !entry->after_class_directory) continue;
        // Only whether an id has a class code matters.
        run.ids_with_class.emplace(entry->id);
    }
    return true;
}

}  // namespace tarvo::tools::recupdate
