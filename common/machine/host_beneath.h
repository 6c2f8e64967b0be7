#pragma once
// Opening host files beneath a drive root. The kernel resolves the path and
// refuses any step (a symbolic link, a `..`) that would leave the root, so a
// directory swapped for a link between the name lookup and the open cannot
// lead outside the mapped directory either.

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "common/machine/dos_error.h"
#include "common/machine/drives.h"

namespace tarvo::machine {

// open(2) of `relative` (relative to `root`) that never resolves outside
// `root`; -1 with errno on failure. Where the kernel cannot confine the
// resolution (no openat2), the name lookup of the drive table, which refuses
// links that lead out, is the only guard.
int open_beneath(const std::filesystem::path& root, const std::filesystem::path& relative,
                 int flags, mode_t mode = 0);

// The DOS error for a failed host call.
DosError dos_error_from_errno(int error_number);

// A file descriptor closed on scope exit.
class HostDescriptor {
public:
    HostDescriptor() = default;
    explicit HostDescriptor(int fd) : fd_(fd) {}
    HostDescriptor(const HostDescriptor&) = delete;
    HostDescriptor& operator=(const HostDescriptor&) = delete;
    HostDescriptor(HostDescriptor&& other) noexcept : fd_(other.release()) {}
    HostDescriptor& operator=(HostDescriptor&& other) noexcept;
    ~HostDescriptor();
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives up ownership.
    int release();

private:
    int fd_ = -1;
};

// The directory that holds a resolved path, opened beneath its root, and the
// path's last name in it: the handle for mkdirat, unlinkat, renameat.
struct ParentDirectory {
    HostDescriptor directory;
    std::string name;
};
// `flags` for the directory: O_PATH for *at calls, O_RDONLY to fsync it.
DosError open_parent_directory(const ResolvedPath& path, int flags, ParentDirectory& out);
// `path` opened beneath its root.
int open_resolved(const ResolvedPath& path, int flags, mode_t mode = 0);

}  // namespace tarvo::machine
