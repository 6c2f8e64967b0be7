#pragma once
// The drive table: DOS drive letters mapped to host directories, with the
// current drive and each drive's current directory. Every DOS path the system
// uses is resolved here, and no path resolves outside a mapped directory.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/machine/dos_error.h"

namespace tarvo::machine {

struct ResolvedPath {
    DosError error = DosError::none;
    // The host path: existing components with their host spelling; a missing
    // last component (a file about to be created) in upper case.
    std::filesystem::path host;
    char drive = 'O';
    // Canonical DOS form without the drive: "\TARVO\C1\L1.LSN", "\" for a root.
    std::string dos_path;
    bool exists = false;
    // The path names a directory (a root, or a directory that exists).
    bool is_directory = false;
    // The host directory behind the drive; `host` lies beneath it.
    std::filesystem::path root;
    // The drive's root opened (O_PATH), borrowed from the drive table: valid
    // while the drive stays mapped; -1 when it could not be opened.
    int root_fd = -1;
};

// A drive root's directory held open, so that opening a path beneath it
// costs one call, not three.
class RootHandle {
public:
    RootHandle() = default;
    RootHandle(RootHandle&& other) noexcept;
    RootHandle& operator=(RootHandle&& other) noexcept;
    ~RootHandle();
    // The descriptor of `root` when it is still the directory it was opened
    // as (same device and inode), opened afresh otherwise; -1 on failure.
    int open(const std::filesystem::path& root, dev_t device, ino_t inode);
    void close();

private:
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

class DriveTable {
public:
    // Maps `letter` (either case) to `host_directory`; false for a bad letter.
    bool map(char letter, const std::filesystem::path& host_directory);
    void unmap_all();
    bool is_mapped(char letter) const;
    std::optional<std::filesystem::path> host_root(char letter) const;

    char current_drive() const { return current_drive_; }
    // DOS 0Eh: false (and nothing changes) for a letter with no directory.
    bool select_drive(char letter);

    // DOS 47h: the current directory of `letter` without drive and without a
    // leading backslash ("" at the root, "TARVO\C1" below it).
    DosError current_directory(char letter, std::string& out) const;
    // DOS 3Bh.
    DosError change_directory(std::string_view dos_path);

    // Resolves a DOS path: `\` or `/` separators, optional drive letter,
    // absolute or relative to the drive's current directory, `.` and `..` by
    // name and never above the root, names matched without regard to case
    // (the upper-case spelling first, then the one written, then any other
    // spelling: one entry is always reached by one spelling). A missing last
    // component is not an error (`exists` tells); a missing directory on the
    // way is path_not_found; an unmapped letter is drive_not_ready.
    ResolvedPath resolve(std::string_view dos_path) const;
    // Resolves a path that must name an existing directory (or a root):
    // anything else is path_not_found.
    ResolvedPath resolve_directory(std::string_view dos_path) const;

    // Forgets the directories resolved on the way to names (after this
    // process renamed or removed a directory).
    void forget_resolved_directories() const;

private:
    using Clock = std::chrono::steady_clock;
    // A directory on the way to a name, as it was resolved a moment ago.
    struct ResolvedDirectory {
        std::filesystem::path host;
        Clock::time_point at;
    };
    struct Drive {
        std::optional<std::filesystem::path> root;
        std::string current;  // relative to the root, backslash separated, upper-case as found
        // Every path resolved from the root is a round trip per name on a
        // file server; the directories on the way are kept for a moment
        // (upper-case path below the root -> host path), and so is the
        // root's own check.
        mutable std::map<std::string, ResolvedDirectory> directories;
        mutable Clock::time_point root_checked{};
        mutable dev_t root_device = 0;
        mutable ino_t root_inode = 0;
        mutable RootHandle root_handle;
    };
    std::array<Drive, 26> drives_{};
    char current_drive_ = 'O';
};

// The DOS drive table: one per process, as DOS keeps one, set up at the start.
DriveTable& drive_table();

// The critical-error mark of the drive probe: set whenever a service answers
// drive_not_ready for a letter with no directory behind it.
void clear_critical_error();
bool critical_error_recorded();

}  // namespace tarvo::machine
