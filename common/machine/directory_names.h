#pragma once
// Case-insensitive name lookup in host directories, with the listings kept
// between lookups. Looking up a name that does not exist (every record or
// temporary file about to be created) would otherwise read the whole
// directory each time, which makes a run over a large class quadratic.
//
// A kept listing is used only while the directory's modification time shows
// that nothing else changed it since it was read, and that time is trusted
// only when it was at least two seconds old at the reading: file servers
// that keep it in whole seconds show no change within the same second. A
// listing the time cannot vouch for (or one this process has changed since)
// is read again after a second. Changes this process makes through the drive
// layer are applied to the listing as they happen. The names the system
// makes are upper case and are always looked up directly first, so only a
// mixed-case name made by another program within that second could be
// missed.

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvo::machine {

// The names in `directory` equal to `name` without regard to ASCII case: the
// first of them in byte order, or "" when there is none.
std::string find_name_ignoring_case(const std::filesystem::path& directory, std::string_view name);

// Tells the kept listing of one directory about a change this process makes:
// created before the change, `added` / `removed` after it succeeded.
class DirectoryChange {
public:
    explicit DirectoryChange(const std::filesystem::path& directory);
    void added(const std::string& name);
    void removed(const std::string& name);

private:
    std::filesystem::path directory_;
    bool listing_was_current_ = false;
};

// Forgets every kept listing.
void forget_directory_listings();

}  // namespace tarvo::machine
