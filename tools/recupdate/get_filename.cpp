// get_filename: whether transaction files wait in the transaction directory,
// and which files a stopped run claimed.
#include "common/records/claimed_files.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

namespace {

bool has_extension(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() && name.ends_with(extension) &&
           name[name.size() - extension.size() - 1] == '.';
}

}  // namespace

bool is_transaction_name(std::string_view name) {
    return has_extension(name, records::transaction_extension) ||
           has_extension(name, records::claimed_transaction_extension);
}

bool is_claimed_name(std::string_view name) {
    return has_extension(name, records::claimed_transaction_extension);
}

bool get_filename(RecordsUpdate& run) {
    run.out << "Checking transaction files.\n";
    // Only the names are looked at here; build_records reads the files as a
    // second listing finds them, so that no list of a million names is held.
    bool any = false;
    run.transact.for_each_file("*.R??", [&](std::string_view name, bool) {
        if (!is_transaction_name(name)) return;
        // A host name holding a separator would lead somewhere else once it
        // is put into a DOS path; it is no transaction file of ours.
        if (!records::is_single_file_name(name)) {
            run.err << "get_filename - " << name << " skipped: not a plain file name\n";
            return;
        }
        any = true;
        if (is_claimed_name(name)) run.claimed_listed.emplace(name);
    });
    if (!any) {
        run.err << "Tarvo database is up to date!\n";
        return false;
    }
    return true;
}

}  // namespace tarvo::tools::recupdate
