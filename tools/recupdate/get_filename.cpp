// get_filename: the transaction files waiting in the transaction directory,
// and those a stopped run claimed.
#include "common/machine/find_file.h"
#include "common/records/claimed_files.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

bool get_filename(RecordsUpdate& run) {
    run.out << "Checking transaction files.\n";
    // One search for both kinds of name: `*.REC` and `*.RCK`.
    std::string pattern = records::path_in(records::transaction_directory, "*.R??");
    std::vector<std::string> listed;
    std::string name;
    std::uint16_t attribute = 0;
    for (bool found = machine::find_file(pattern.c_str(), name, attribute); found;
         found = machine::find_file(nullptr, name, attribute)) {
        if (!name.ends_with(records::transaction_extension) &&
            !name.ends_with(records::claimed_transaction_extension)) {
            continue;
        }
        // A host name holding a separator would lead somewhere else once it
        // is put into a DOS path; it is no transaction file of ours.
        if (!records::is_single_file_name(name)) {
            run.err << "get_filename - " << name << " skipped: not a plain file name\n";
            continue;
        }
        listed.push_back(name);
    }
    std::vector<records::ClaimedInput> inputs = records::list_inputs(
        listed, records::transaction_extension, records::claimed_transaction_extension);
    std::vector<std::string>().swap(listed);
    run.entries.reserve(inputs.size());
    for (records::ClaimedInput& input : inputs) {
        TransactionEntry entry;
        entry.file_name = std::move(input.name);
        // Claimed by a stopped run, or (build_records) when still open.
        entry.claimed = input.is_claimed;
        run.entries.push_back(std::move(entry));
    }
    if (run.entries.empty()) {
        run.err << "Tarvo database is up to date!\n";
        return false;
    }
    return true;
}

}  // namespace tarvo::tools::recupdate
