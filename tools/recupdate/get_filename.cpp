// get_filename: the transaction files waiting in the transaction directory.
#include "common/machine/find_file.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

bool get_filename(RecordsUpdate& run) {
    run.out << "Checking transaction files.\n";
    std::string pattern = records::path_in(records::transaction_directory, "*.");
    pattern += records::transaction_extension;
    std::string name;
    std::uint16_t attribute = 0;
    for (bool found = machine::find_file(pattern.c_str(), name, attribute); found;
         found = machine::find_file(nullptr, name, attribute)) {
        // A host name holding a separator would lead somewhere else once it
        // is put into a DOS path; it is no transaction file of ours.
        if (!records::is_single_file_name(name)) {
            run.err << "get_filename - " << name << " skipped: not a plain file name\n";
            continue;
        }
        run.entries.push_back(TransactionEntry{name, {}, {}, 0, 0, {}, 0, {}});
    }
    if (run.entries.empty()) {
        run.err << "Tarvo database is up to date!\n";
        return false;
    }
    return true;
}

}  // namespace tarvo::tools::recupdate
