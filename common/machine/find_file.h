#pragma once
// The DOS directory search (find first / find next) and its wrapper find_file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/dos_error.h"

namespace tarvo::machine {

inline constexpr std::uint8_t attribute_directory = 0x10;

struct DirectoryEntry {
    std::string name;  // upper case, as DOS lists it
    std::uint8_t attribute = 0;
    std::uint64_t size = 0;
};

// One search: DOS wildcards (`*`, `?`, `*.*` also matching names without a
// dot), normal files always, directories when 0x10 is asked, `.` and `..`
// inside subdirectories, host dot-files never, names in order.
// Whether a search reports file sizes: each costs a host call per entry.
enum class EntrySizes { wanted, not_wanted };

class DirectorySearch {
public:
    DosError first(std::string_view pattern, std::uint8_t search_attributes,
                   EntrySizes sizes = EntrySizes::wanted);
    DosError next();
    // The entry found; an empty entry when the search has nothing (left).
    const DirectoryEntry& current() const;

private:
    std::vector<DirectoryEntry> entries_;
    std::size_t position_ = 0;
};

// With a pattern, starts a search; with none (empty view, `nullptr`), continues
// the last one. `name` receives the found name; `attribute` carries the search
// attributes in its low byte on the way in and the found entry's attribute in
// its high byte (low byte 0) on the way out. True when an entry was found.
// On failure `name` is empty and `attribute` 0.
bool find_file(const char* pattern, std::string& name, std::uint16_t& attribute);
// Why the last find_file found nothing: no_more_files for a readable
// directory without (further) matches, path_not_found, drive_not_ready, ...
DosError find_file_error();

}  // namespace tarvo::machine
