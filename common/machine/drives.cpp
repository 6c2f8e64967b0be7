#include "common/machine/drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "common/machine/directory_names.h"
#include "common/machine/dos_names.h"

namespace tarvo::machine {

namespace {

namespace fs = std::filesystem;

bool critical_error_mark = false;

// How long a resolved directory (and a drive root's check) is taken as it
// was: long enough for the burst of paths of a sign-in or a batch run, short
// enough that a directory another program renames is soon seen as such.
constexpr std::chrono::seconds resolved_life{2};

int drive_index(char letter) {
    char upper = to_upper_ascii(letter);
    if (upper < 'A' || upper > 'Z') return -1;
    return upper - 'A';
}

// A DOS path taken apart: the drive it names and whether it starts at the root.
struct DosPathParts {
    char drive = 0;  // 0: no valid drive letter
    bool absolute = false;
    std::string_view rest;
};

DosPathParts take_apart(std::string_view dos_path, char current_drive) {
    DosPathParts parts;
    parts.drive = current_drive;
    if (dos_path.size() >= 2 && dos_path[1] == ':') {
        parts.drive = drive_index(dos_path[0]) >= 0 ? to_upper_ascii(dos_path[0]) : 0;
        dos_path.remove_prefix(2);
    }
    parts.absolute = !dos_path.empty() && (dos_path[0] == '\\' || dos_path[0] == '/');
    parts.rest = dos_path;
    return parts;
}

// Applies `.` and `..` by name: `..` at the root stays at the root.
void append_names(std::vector<std::string>& names, std::string_view path) {
    for (std::string_view name : split_dos_path(path)) {
        if (name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.emplace_back(name);
    }
}

struct HostEntry {
    std::string name;  // empty: none
    struct stat status {};
};

// The host entry in `directory` that a DOS name means: the upper-case
// spelling, which every name the system makes has, then the spelling as
// written, then the first in byte order of the names equal to it without
// regard to case. Upper case first, so that one entry is reached by one
// spelling however a path was written: a case-blind file server answers
// every spelling, and a name reached two ways is two names to its client.
HostEntry find_host_entry(const fs::path& directory, const std::string& dos_name) {
    HostEntry found;
    std::string upper = to_upper_ascii(dos_name);
    if (::lstat((directory / upper).c_str(), &found.status) == 0) {
        found.name = upper;
        return found;
    }
    if (upper != dos_name && ::lstat((directory / dos_name).c_str(), &found.status) == 0) {
        found.name = dos_name;
        return found;
    }
    found.name = find_name_ignoring_case(directory, dos_name);
    if (!found.name.empty() && ::lstat((directory / found.name).c_str(), &found.status) != 0) {
        return {};  // gone meanwhile
    }
    return found;
}

bool is_beneath(const fs::path& path, const fs::path& root) {
    auto [root_end, path_end] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return root_end == root.end();
}

// A symbolic link is followed only when it is relative and leads to a
// directory inside the same root: an absolute link or one that leads out is
// refused, whatever is behind it.
bool is_link_to_directory_inside(const fs::path& link, const fs::path& root) {
    std::error_code error;
    fs::path target = fs::read_symlink(link, error);
    if (error || target.is_absolute()) return false;
    fs::path resolved = fs::canonical(link, error);
    if (error || !is_beneath(resolved, root)) return false;
    return fs::is_directory(resolved, error);
}

}  // namespace

RootHandle::RootHandle(RootHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), device_(other.device_), inode_(other.inode_) {}

RootHandle& RootHandle::operator=(RootHandle&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

RootHandle::~RootHandle() {
    close();
}

void RootHandle::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int RootHandle::open(const fs::path& root, dev_t device, ino_t inode) {
    if (fd_ >= 0 && device == device_ && inode == inode_) return fd_;
    close();
    fd_ = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (fd_ >= 0 && ::fstat(fd_, &status) == 0) {
        device_ = status.st_dev;
        inode_ = status.st_ino;
    }
    return fd_;
}

void clear_critical_error() {
    critical_error_mark = false;
}
bool critical_error_recorded() {
    return critical_error_mark;
}

DriveTable& drive_table() {
    static DriveTable table;
    return table;
}

bool DriveTable::map(char letter, const fs::path& host_directory) {
    int index = drive_index(letter);
    if (index < 0 || host_directory.empty()) return false;
    std::error_code error;
    fs::path absolute = fs::absolute(host_directory, error);
    if (error) return false;
    // The checks that keep paths inside compare canonical paths.
    fs::path root = fs::weakly_canonical(absolute, error);
    if (error) root = absolute.lexically_normal();
    if (!root.has_filename() && root.has_relative_path()) root = root.parent_path();  // "dir/"
    drives_[index] = Drive{};
    drives_[index].root = root;
    // Held open from now on, so that every later open is one call.
    drives_[index].root_handle.open(root, 0, 0);
    return true;
}

void DriveTable::unmap_all() {
    drives_ = {};
    current_drive_ = 'O';
}

bool DriveTable::is_mapped(char letter) const {
    int index = drive_index(letter);
    return index >= 0 && drives_[index].root.has_value();
}

std::optional<fs::path> DriveTable::host_root(char letter) const {
    int index = drive_index(letter);
    if (index < 0) return std::nullopt;
    return drives_[index].root;
}

bool DriveTable::select_drive(char letter) {
    if (!is_mapped(letter)) return false;
    current_drive_ = to_upper_ascii(letter);
    return true;
}

DosError DriveTable::current_directory(char letter, std::string& out) const {
    out.clear();
    int index = drive_index(letter);
    if (index < 0) return DosError::invalid_drive;
    if (!drives_[index].root) {
        critical_error_mark = true;
        return DosError::drive_not_ready;
    }
    out = drives_[index].current;
    return DosError::none;
}

DosError DriveTable::change_directory(std::string_view dos_path) {
    ResolvedPath resolved = resolve_directory(dos_path);
    if (resolved.error != DosError::none) return resolved.error;
    drives_[resolved.drive - 'A'].current = resolved.dos_path.substr(1);
    return DosError::none;
}

ResolvedPath DriveTable::resolve_directory(std::string_view dos_path) const {
    ResolvedPath resolved = resolve(dos_path);
    if (resolved.error == DosError::file_not_found ||
        (resolved.error == DosError::none && !resolved.is_directory)) {
        resolved.error = DosError::path_not_found;
    }
    return resolved;
}

void DriveTable::forget_resolved_directories() const {
    for (const Drive& drive : drives_) {
        drive.directories.clear();
        drive.root_checked = {};
    }
}

ResolvedPath DriveTable::resolve(std::string_view dos_path) const {
    ResolvedPath result;
    DosPathParts parts = take_apart(dos_path, current_drive_);
    if (parts.drive == 0) {
        result.error = DosError::invalid_drive;
        return result;
    }
    result.drive = parts.drive;
    const Drive& drive = drives_[parts.drive - 'A'];
    Clock::time_point now = Clock::now();
    bool root_fresh = drive.root && now - drive.root_checked < resolved_life;
    if (!root_fresh) {
        struct stat root_status {};
        if (!drive.root || ::stat(drive.root->c_str(), &root_status) != 0 ||
            !S_ISDIR(root_status.st_mode)) {
            // No directory behind the letter (never mapped, or gone since).
            drive.directories.clear();
            drive.root_checked = {};
            critical_error_mark = true;
            result.error = DosError::drive_not_ready;
            return result;
        }
        if (root_status.st_dev != drive.root_device || root_status.st_ino != drive.root_inode) {
            drive.directories.clear();
        }
        drive.root_device = root_status.st_dev;
        drive.root_inode = root_status.st_ino;
        drive.root_checked = now;
    }
    result.root = *drive.root;
    result.root_fd = drive.root_handle.open(*drive.root, drive.root_device, drive.root_inode);

    std::vector<std::string> names;
    if (!parts.absolute) append_names(names, drive.current);
    append_names(names, parts.rest);

    fs::path host = *drive.root;
    std::string canonical;
    result.exists = true;
    result.is_directory = true;
    // The longest run of directories on the way that was resolved a moment ago.
    std::size_t first = 0;
    for (std::size_t i = names.size(); i-- > 1;) {
        std::string key;
        bool valid = true;
        for (std::size_t j = 0; j < i && valid; ++j) {
            valid = is_valid_dos_name(names[j]);
            key += '\\' + to_upper_ascii(names[j]);
        }
        auto kept = valid ? drive.directories.find(key) : drive.directories.end();
        if (kept == drive.directories.end()) continue;
        if (now - kept->second.at >= resolved_life) {
            drive.directories.erase(kept);
            continue;
        }
        host = kept->second.host;
        canonical = key;
        first = i;
        break;
    }
    for (std::size_t i = first; i < names.size(); ++i) {
        const std::string& name = names[i];
        bool last = i + 1 == names.size();
        if (!is_valid_dos_name(name)) {
            result.error = last ? DosError::file_not_found : DosError::path_not_found;
            return result;
        }
        HostEntry entry = find_host_entry(host, name);
        if (entry.name.empty()) {
            if (!last) {
                result.error = DosError::path_not_found;
                return result;
            }
            std::string upper = to_upper_ascii(name);
            host /= upper;
            canonical += '\\' + upper;
            result.exists = false;
            result.is_directory = false;
            break;
        }
        host /= entry.name;
        canonical += '\\' + to_upper_ascii(entry.name);
        mode_t type = entry.status.st_mode;
        bool is_directory =
            S_ISDIR(type) || (S_ISLNK(type) && is_link_to_directory_inside(host, *drive.root));
        if (last) {
            result.is_directory = is_directory;
        } else if (!is_directory) {
            result.error = DosError::path_not_found;
            return result;
        } else {
            drive.directories[canonical] = ResolvedDirectory{host, now};
        }
    }
    result.host = host;
    result.dos_path = canonical.empty() ? "\\" : canonical;
    return result;
}

}  // namespace tarvo::machine
