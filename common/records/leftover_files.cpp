#include "common/records/leftover_files.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/machine/find_file.h"
#include "common/records/claimed_files.h"
#include "common/records/dos_text.h"
#include "common/records/record_append.h"
#include "common/records/record_paths.h"

namespace tarvo::records {

namespace {

// A file whose time says a player may still be making it: written less than
// `abandoned_after_seconds` before the directory's last change. So is one
// whose times cannot be read.
bool may_still_be_made(machine::DosDirectory& directory, std::string_view name) {
    std::int64_t changed = 0;
    std::int64_t written = 0;
    if (directory.last_change_time(changed) != machine::DosError::none ||
        directory.modified_time(name, written) != machine::DosError::none) {
        return true;
    }
    std::int64_t age = changed - written;
    return age < abandoned_after_seconds && -age < abandoned_after_seconds;
}

}  // namespace

bool waits_for_first_lines(machine::DosDirectory& directory, std::string_view name,
                           std::string_view bytes, std::size_t first_lines) {
    DosTextLines lines(bytes);
    std::string_view line;
    std::size_t found = 0;
    while (found < first_lines && lines.next(line)) ++found;
    if (found == first_lines) return false;
    return may_still_be_made(directory, name);
}

void remove_abandoned_temporaries(machine::DosDirectory& transact) {
    // The names first, then the removals: a search sees its directory as it was.
    std::vector<std::string> names;
    machine::DirectorySearch search;
    std::string pattern = path_in(transaction_directory, "*.TMP");
    for (machine::DosError error = search.first(pattern, 0, machine::EntrySizes::not_wanted);
         error == machine::DosError::none; error = search.next()) {
        const std::string& name = search.current().name;
        if (is_temporary_record_name(name)) names.push_back(name);
    }
    for (const std::string& name : names) {
        if (!may_still_be_made(transact, name)) transact.remove_file(name);
    }
}

}  // namespace tarvo::records
