// get_uids: the roll book's ids and class codes.
#include "common/machine/dos_files.h"
#include "common/records/record_paths.h"
#include "common/records/roll_book.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

bool get_uids(RecordsUpdate& run) {
    run.out << "\nReading student ids and class assignments.\n";
    machine::DosFile roll = machine::DosFile::open_person_text(records::roll_book_path);
    if (!roll) {
        run.err << "Cannot open the roll file!\n";
        return false;
    }
    std::string line;
    while (roll.read_line(line)) {
        auto entry = records::read_roll_book_line(line);
        if (!entry || !entry->after_class_directory) continue;
        // Only whether an id has a class code matters.
        run.ids_with_class.emplace(entry->id);
    }
    return true;
}

}  // namespace tarvo::tools::recupdate
