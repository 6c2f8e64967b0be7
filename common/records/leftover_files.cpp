#include "common/records/leftover_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/machine/find_file.h"
#include "common/records/claimed_files.h"
#include "common/records/dos_text.h"
#include "common/records/record_append.h"
#include "common/records/record_paths.h"

namespace tarvo::records {

namespace {

// The file server's clock now: the time of a file made, read and removed
// again. It is named as a player's temporary file, so that a run stopped
// before the removal leaves only what a later run removes.
std::optional<std::int64_t> file_server_time(machine::DosDirectory& directory) {
    std::string name = make_temporary_record_name();
    machine::DosFile made = directory.open_file(name, machine::OpenMode::exclusive_create);
    if (!made || !made.close()) return std::nullopt;
    std::int64_t now = 0;
    bool read = directory.modified_time(name, now) == machine::DosError::none;
    directory.remove_file(name);
    if (!read) return std::nullopt;
    return now;
}

// A file whose time says a player may still be making it; so is one whose
// time cannot be read.
bool may_still_be_made(machine::DosDirectory& directory, std::string_view name,
                       std::int64_t server_now) {
    std::int64_t written = 0;
    if (directory.modified_time(name, written) != machine::DosError::none) return true;
    std::int64_t age = server_now - written;
    return age < abandoned_after_seconds && -age < abandoned_after_seconds;
}

}  // namespace

bool waits_for_first_lines(machine::DosDirectory& directory, std::string_view name,
                           std::string_view bytes) {
    // Its first two lines only: the id and the login time.
    DosTextLines lines(bytes);
    std::string_view line;
    if (lines.next(line) && lines.next(line)) return false;
    // Without the server's clock nothing says the player has stopped.
    std::optional<std::int64_t> now = file_server_time(directory);
    return !now || may_still_be_made(directory, name, *now);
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
    if (names.empty()) return;
    std::optional<std::int64_t> now = file_server_time(transact);
    if (!now) return;
    for (const std::string& name : names) {
        if (!may_still_be_made(transact, name, *now)) transact.remove_file(name);
    }
}

}  // namespace tarvo::records
