#include "common/machine/directory_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "common/machine/dos_names.h"

namespace tarvo::machine {

namespace {

namespace fs = std::filesystem;

// Device and inode stand beside the time because another directory may come to stand at the same
// path.
struct DirectoryStamp {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const DirectoryStamp&) const = default;
};

using Clock = std::chrono::steady_clock;

// Some file servers keep a directory's modification time in whole seconds
// (sshfs, SMB through FUSE), so a change in the same second as the one we saw
// leaves it unchanged: only a time that was already this old when the
// listing was read vouches for it.
constexpr std::int64_t settled_ns = 2'000'000'000;
// A listing the time cannot vouch for is read again after this long.
constexpr Clock::duration unsettled_life = std::chrono::seconds(1);

struct Listing {
    // The directory as it was when the listing was last known to be right.
    DirectoryStamp stamp;
    // The stamp's time was settled when the listing was read.
    bool settled = false;
    Clock::time_point read_at{};
    // Upper-case name -> the host spellings of it.
    std::unordered_map<std::string, std::set<std::string>> names;
};

std::map<std::string, Listing>& listings() {
    static std::map<std::string, Listing> kept;
    return kept;
}

// The key is made from the text of the path alone: `a/./b` and `a/b` share a listing, while a
// symbolic link and its target have one each.
std::string key_of(const fs::path& directory) {
    return directory.lexically_normal().string();
}

// 5 seconds and 7 nanoseconds give 5000000007.
std::int64_t nanoseconds_of(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool stamp_of(const fs::path& directory, DirectoryStamp& stamp) {
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    stamp = {status.st_dev, status.st_ino, nanoseconds_of(status.st_mtim)};
    return true;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::int64_t now_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds_of(now);
}

bool is_settled(const DirectoryStamp& stamp) {
    return stamp.modified_ns + settled_ns <= now_ns();
}

bool read_listing(const fs::path& directory, Listing& listing) {
    DirectoryStamp stamp;
    if (!stamp_of(directory, stamp)) return false;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
    if (!dir) return false;
    listing = Listing{stamp, is_settled(stamp), Clock::now(), {}};
    while (dirent* entry = ::readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        listing.names[to_upper_ascii(name)].emplace(name);
    }
    return true;
}

// The kept listing of `directory` when it is still current, else null.
Listing* current_listing(const fs::path& directory) {
    auto found = listings().find(key_of(directory));
    if (found == listings().end()) return nullptr;
    DirectoryStamp stamp;
    if (!stamp_of(directory, stamp) || !(stamp == found->second.stamp)) return nullptr;
    if (!found->second.settled && Clock::now() - found->second.read_at >= unsettled_life) {
        return nullptr;
    }
    return &found->second;
}

}  // namespace

std::string find_name_ignoring_case(const fs::path& directory, std::string_view name) {
    Listing* listing = current_listing(directory);
    if (!listing) {
        Listing fresh;
        if (!read_listing(directory, fresh)) {
            // A directory that can't be read must not leave an older listing behind.
            listings().erase(key_of(directory));
            return {};
        }
        listing = &(listings()[key_of(directory)] = std::move(fresh));
    }
    auto spellings = listing->names.find(to_upper_ascii(name));
    if (spellings == listing->names.end() || spellings->second.empty()) return {};
    return *spellings->second.begin();
}

DirectoryChange::DirectoryChange(const fs::path& directory)
    : directory_(directory), listing_was_current_(current_listing(directory) != nullptr) {}

namespace {

// The kept listing after this process's change, with the directory's new
// stamp; null (and the listing forgotten) when it was not current before.
Listing* listing_after_change(const fs::path& directory, bool was_current) {
    auto found = listings().find(key_of(directory));
    if (found == listings().end()) return nullptr;
    DirectoryStamp stamp;
    if (!was_current || !stamp_of(directory, stamp)) {
        listings().erase(found);
        return nullptr;
    }
    // Another program's change in the same tick as ours is not told apart.
    found->second.stamp = stamp;
    found->second.settled = false;
    return &found->second;
}

}  // namespace

void DirectoryChange::added(const std::string& name) {
    if (Listing* listing = listing_after_change(directory_, listing_was_current_))
        listing->names[to_upper_ascii(name)].insert(name);
}

void DirectoryChange::removed(const std::string& name) {
    Listing* listing = listing_after_change(directory_, listing_was_current_);
    if (!listing) return;
    auto spellings = listing->names.find(to_upper_ascii(name));
    if (spellings == listing->names.end()) return;
    spellings->second.erase(name);
    // A name without spellings is dropped, so later lookups miss it at once.
    if (spellings->second.empty()) listing->names.erase(spellings);
}

void forget_directory_listings() {
    listings().clear();
}

}  // namespace tarvo::machine
