/*
 * Opens host paths relative to their drive root instead of by their full name. open_resolved opens
 * the path itself, open_parent_directory the directory above it. Both cut the root off the host
 * path as text, then open the rest from the root descriptor the path carries or, failing that,
 * from one opened for the call. Failures travel as -1 with errno, which dos_error_from_errno turns
 * into a DOS error.
 */
#include "common/machine/host_beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace tarvo::machine {

namespace {

// Set at the first ENOSYS and kept for the life of the process, so later opens go straight to
// openat.
bool kernel_lacks_openat2 = false;

int openat2_beneath(int root_fd, const char* relative, int flags, mode_t mode) {
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags);
    // openat2 refuses a non-zero mode without a creating flag (EINVAL), where openat would ignore
    // it.
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, root_fd, relative, &how, sizeof how));
}

// The path of `path` relative to its root; empty when it is not beneath it.
std::filesystem::path relative_to_root(const ResolvedPath& path) {
    // Works on the text alone: with root /d, /d/A/B gives A/B, /d itself gives "." and /e gives
    // ../e, which becomes the empty path.
    std::filesystem::path relative = path.host.lexically_relative(path.root);
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative;
}

}  // namespace

HostDescriptor::~HostDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

HostDescriptor& HostDescriptor::operator=(HostDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

int HostDescriptor::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

namespace {

// open(2) of `relative` beneath the open directory `root_fd`.
int open_beneath_descriptor(int root_fd, const std::filesystem::path& relative, int flags,
                            mode_t mode) {
    flags |= O_CLOEXEC;
    if (!kernel_lacks_openat2) {
        int fd = openat2_beneath(root_fd, relative.c_str(), flags, mode);
        // Only a missing system call leads to openat. Other failures are final: retrying an EXDEV
        // without the confinement would undo the refusal.
        if (fd >= 0 || errno != ENOSYS) return fd;
        kernel_lacks_openat2 = true;
    }
    return ::openat(root_fd, relative.c_str(), flags, mode);
}

}  // namespace

int open_beneath(const std::filesystem::path& root, const std::filesystem::path& relative,
                 int flags, mode_t mode) {
    HostDescriptor root_fd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root_fd.valid()) return -1;
    return open_beneath_descriptor(root_fd.get(), relative, flags, mode);
}

namespace {

// Beneath the drive root the drive table holds open, else beneath the root opened now.
int open_beneath_root_of(const ResolvedPath& path, const std::filesystem::path& relative, int flags,
                         mode_t mode) {
    // path.root_fd is borrowed and stays open; a root opened by open_beneath is closed again on
    // return.
    if (path.root_fd >= 0) return open_beneath_descriptor(path.root_fd, relative, flags, mode);
    return open_beneath(path.root, relative, flags, mode);
}

}  // namespace

int open_resolved(const ResolvedPath& path, int flags, mode_t mode) {
    std::filesystem::path relative = relative_to_root(path);
    if (relative.empty()) {
        // The errno the kernel itself gives for a step out of the root, so both refusals map to
        // path_not_found.
        errno = EXDEV;
        return -1;
    }
    return open_beneath_root_of(path, relative, flags, mode);
}

DosError open_parent_directory(const ResolvedPath& path, int flags, ParentDirectory& out) {
    std::filesystem::path relative = relative_to_root(path);
    if (relative.empty() || relative == ".") return DosError::access_denied;  // the root itself
    std::filesystem::path parent = relative.parent_path();
    // A name directly in the root has an empty parent, and opening an empty path fails with
    // ENOENT; "." names the root.
    if (parent.empty()) parent = ".";
    out.name = relative.filename().string();
    out.directory = HostDescriptor(open_beneath_root_of(path, parent, flags | O_DIRECTORY, 0));
    if (!out.directory.valid()) return dos_error_from_errno(errno);
    return DosError::none;
}

DosError dos_error_from_errno(int error_number) {
    switch (error_number) {
        case ENOENT: return DosError::file_not_found;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EXDEV: return DosError::path_not_found;
        case EEXIST: return DosError::file_exists;
        case EMFILE:
        case ENFILE: return DosError::too_many_open_files;
        case ENOSPC:
        case EDQUOT: return DosError::disk_full;
        case EIO: return DosError::io_error;
        default: return DosError::access_denied;
    }
}

}  // namespace tarvo::machine
