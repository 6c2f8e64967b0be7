#include "common/machine/find_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "common/machine/dos_names.h"
#include "common/machine/drives.h"
#include "common/machine/host_beneath.h"

namespace tarvo::machine {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The pattern split into the directory to search and the name pattern:
// "O:\TARVO\*.LSN" -> "O:\TARVO\", "*.LSN"; "O:*.*" -> "O:", "*.*".
struct SearchPattern {
    std::string_view directory;
    std::string_view names;
};

SearchPattern split_pattern(std::string_view pattern) {
    auto separator = pattern.find_last_of("\\/");
    if (separator != std::string_view::npos) {
        return {pattern.substr(0, separator + 1), pattern.substr(separator + 1)};
    }
    if (pattern.size() >= 2 && pattern[1] == ':') return {pattern.substr(0, 2), pattern.substr(2)};
    return {{}, pattern};
}

struct HostEntry {
    DirectoryEntry entry;
    std::string host_name;
};

// Reads a directory's entries as DOS lists them: directories with 0x10, everything else (links,
// FIFOs, devices) as a plain file. Of names that differ only in case, the one the name lookup
// picks.
// Only names that match `pattern` are looked at further: a search for the
// capture files of a directory that also holds a million transaction files
// costs no host call per transaction file.
// Without `sizes` the listing's own file types do: on a file server a call
// per entry is a round trip per entry.
DosError read_entries(int directory_fd, std::string_view pattern, bool sizes,
                      std::vector<DirectoryEntry>& out) {
    std::unique_ptr<DIR, DirCloser> listing(::fdopendir(directory_fd));
    if (!listing) {
        ::close(directory_fd);
        return DosError::access_denied;
    }
    std::vector<HostEntry> found;
    errno = 0;
    while (dirent* entry = ::readdir(listing.get())) {
        std::string_view name = entry->d_name;
        // Host dot-files are not listed, nor names no DOS path can reach
        // (control characters, wildcards): a listed name can always be opened.
        if (name.empty() || name[0] == '.' || !is_valid_dos_name(name)) continue;
        if (!matches_dos_pattern(name, pattern)) continue;
        HostEntry host;
        host.host_name = name;
        host.entry.name = to_upper_ascii(name);
        if (!sizes && entry->d_type != DT_UNKNOWN) {
            if (entry->d_type == DT_DIR) host.entry.attribute = attribute_directory;
            found.push_back(std::move(host));
            continue;
        }
        struct stat status {};
        if (::fstatat(::dirfd(listing.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;  // gone meanwhile
        }
        if (S_ISDIR(status.st_mode)) {
            host.entry.attribute = attribute_directory;
        } else if (S_ISREG(status.st_mode)) {
            host.entry.size = static_cast<std::uint64_t>(status.st_size);
        }
        found.push_back(std::move(host));
    }
    std::sort(found.begin(), found.end(), [](const HostEntry& a, const HostEntry& b) {
        if (a.entry.name != b.entry.name) return a.entry.name < b.entry.name;
        return a.host_name < b.host_name;
    });
    for (HostEntry& host : found) {
        if (!out.empty() && out.back().name == host.entry.name) continue;
        out.push_back(std::move(host.entry));
    }
    return DosError::none;
}

DirectorySearch last_search;
DosError last_find_error = DosError::no_more_files;

}  // namespace

const DirectoryEntry& DirectorySearch::current() const {
    static const DirectoryEntry nothing;
    return position_ < entries_.size() ? entries_[position_] : nothing;
}

DosError DirectorySearch::first(std::string_view pattern, std::uint8_t search_attributes,
                                EntrySizes sizes) {
    entries_.clear();
    position_ = 0;
    SearchPattern parts = split_pattern(pattern);
    ResolvedPath directory = drive_table().resolve_directory(parts.directory);
    if (directory.error != DosError::none) return directory.error;

    int fd = open_resolved(directory, O_RDONLY | O_DIRECTORY | O_NONBLOCK);
    if (fd < 0) return errno == EACCES ? DosError::access_denied : DosError::path_not_found;
    std::vector<DirectoryEntry> listed;
    if (DosError error = read_entries(fd, parts.names, sizes == EntrySizes::wanted, listed);
        error != DosError::none)
        return error;

    bool with_directories = (search_attributes & attribute_directory) != 0;
    // "." and ".." come first, as in a DOS subdirectory; a root has neither.
    if (with_directories && directory.dos_path != "\\") {
        for (const char* dots : {".", ".."}) {
            if (matches_dos_pattern(dots, parts.names)) {
                entries_.push_back({dots, attribute_directory, 0});
            }
        }
    }
    for (DirectoryEntry& entry : listed) {
        if (entry.attribute == attribute_directory && !with_directories) continue;
        if (!matches_dos_pattern(entry.name, parts.names)) continue;
        entries_.push_back(std::move(entry));
    }
    return entries_.empty() ? DosError::no_more_files : DosError::none;
}

DosError DirectorySearch::next() {
    if (position_ < entries_.size()) ++position_;
    return position_ < entries_.size() ? DosError::none : DosError::no_more_files;
}

bool find_file(const char* pattern, std::string& name, std::uint16_t& attribute) {
    if (pattern && *pattern) {
        // find_file tells names and attributes only.
        last_find_error = last_search.first(pattern, static_cast<std::uint8_t>(attribute & 0xFF),
                                            EntrySizes::not_wanted);
    } else {
        last_find_error = last_search.next();
    }
    if (last_find_error != DosError::none) {
        name.clear();
        attribute = 0;
        return false;
    }
    name = last_search.current().name;
    attribute = static_cast<std::uint16_t>(last_search.current().attribute << 8);
    return true;
}

DosError find_file_error() {
    return last_find_error;
}

}  // namespace tarvo::machine
