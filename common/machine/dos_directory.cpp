#include "common/machine/dos_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <thread>
#include <utility>

#include "common/machine/dos_names.h"
#include "common/machine/drives.h"

namespace tarvo::machine {

namespace {

// Answers the error as well as storing it, so a caller can record and test it in one expression; a
// null `out` is allowed.
DosError set(DosError* out, DosError error) {
    if (out) *out = error;
    return error;
}

// One name within the directory: no separator, no `.` or `..`.
bool is_plain_name(std::string_view name) {
    // A separator or `..` would let the relative host calls leave the opened directory.
    if (name.empty() || name == "." || name == ".." || !is_valid_dos_name(name)) return false;
    return name.find('\\') == std::string_view::npos && name.find('/') == std::string_view::npos;
}

// The other modes, read, read_write and append_existing, need a file that is already there.
bool creates(OpenMode mode) {
    return mode == OpenMode::write || mode == OpenMode::append ||
           mode == OpenMode::exclusive_create;
}

// The DOS error of a failed open: a final link or a directory is no file
// that may be opened.
DosError open_failure(int error_number) {
    // ELOOP comes from the refusal to follow a final link, EISDIR from opening a directory for
    // writing.
    if (error_number == ELOOP || error_number == EISDIR) return DosError::access_denied;
    return dos_error_from_errno(error_number);
}

// Reads an open file to its end into `out`. A regular file reads short only
// at its end: with its size known that ends the reading at once; with
// `unsized` a short read does, and the first read is of a size most files fit.
bool read_descriptor(int fd, bool unsized, std::size_t size, std::string& out, DosError* error) {
    if (unsized) size = 4095;
    out.resize(size + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) out.resize(out.size() * 2);
        std::size_t wanted = out.size() - have;
        ssize_t got = ::read(fd, out.data() + have, wanted);
        if (got < 0) {
            if (errno == EINTR) continue;
            set(error, dos_error_from_errno(errno));
            out.clear();
            return false;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
        if ((unsized || have >= size) && static_cast<std::size_t>(got) < wanted) break;
    }
    out.resize(have);
    set(error, DosError::none);
    return true;
}

// Calls `work(i)` for each i below `count`, from up to `threads` threads;
// a few calls are made by the calling thread alone (a thread costs more),
// fewer than two for each thread of `calls_per_thread`.
template <typename Work>
void for_each_at_once(std::size_t count, unsigned threads, const Work& work,
                      std::size_t calls_per_thread = 32) {
    if (count < 2 * calls_per_thread) threads = 1;
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && t < count; ++t) helpers.emplace_back(worker);
    worker();
    for (std::thread& helper : helpers) helper.join();
}

// The batch services' quick way: `attempt(i, spelling)` for each plain
// name, from `threads` threads, with only calls relative to the directory's
// descriptor (the any-case lookup, and the listing it keeps, waits for the
// one thread). `attempt` answers false where the upper-case name is not
// there; the names to look up so are marked in the result.
template <typename Attempt>
std::vector<char> names_to_look_up(const std::vector<std::string>& names, unsigned threads,
                                   bool directory_open, const Attempt& attempt) {
    std::vector<char> look_up(names.size(), 0);
    for_each_at_once(names.size(), threads, [&](std::size_t i) {
        look_up[i] =
            !directory_open || !is_plain_name(names[i]) || !attempt(i, to_upper_ascii(names[i]));
    });
    return look_up;
}

}  // namespace

DosDirectory DosDirectory::open(std::string_view dos_path, DosError* error) {
    ResolvedPath resolved = drive_table().resolve_directory(dos_path);
    DosDirectory directory;
    directory.open_error_ = resolved.error;
    if (set(error, resolved.error) != DosError::none) return directory;
    directory.open_error_ = DosError::none;
    // The drive root is opened by its own path; a directory below it goes through open_resolved.
    directory.fd_ =
        HostDescriptor(resolved.host == resolved.root
                           ? ::open(resolved.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                           : open_resolved(resolved, O_RDONLY | O_DIRECTORY));
    if (!directory.fd_.valid()) directory.open_error_ = set(error, dos_error_from_errno(errno));
    return directory;
}

std::string DosDirectory::host_name(std::string_view name, DosError& error, NameMatch match,
                                    struct stat* found) {
    struct stat ignored {};
    struct stat& status = found ? *found : ignored;
    error = DosError::none;
    if (!is_open()) {
        error = open_error_;
        return {};
    }
    if (!is_plain_name(name)) {
        error = DosError::file_not_found;
        return {};
    }
    std::string upper = to_upper_ascii(name);
    if (::fstatat(fd_.get(), upper.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return upper;
    if (errno != ENOENT) {
        error = dos_error_from_errno(errno);
        return {};
    }
    std::string spelling(name);
    if (upper != spelling &&
        ::fstatat(fd_.get(), spelling.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        return spelling;
    }
    if (match == NameMatch::made_by_system) {
        error = DosError::file_not_found;
        return {};
    }
    if (!listing_) {
        listing_ = std::make_unique<std::unordered_map<std::string, std::set<std::string>>>();
        int copy = ::openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr) {
            while (dirent* entry = ::readdir(dir)) {
                std::string_view found = entry->d_name;
                // Only spellings other than the upper-case one: that one
                // is found without the listing. So the listing of a
                // directory of the system's own names is small, however
                // many files it has.
                std::string upper_found = to_upper_ascii(found);
                if (found != "." && found != ".." && upper_found != found)
                    (*listing_)[std::move(upper_found)].emplace(found);
            }
            ::closedir(dir);
        } else if (copy >= 0) {
            ::close(copy);
        }
    }
    auto spellings = listing_->find(upper);
    if (spellings != listing_->end() && !spellings->second.empty()) {
        // The first in byte order, as the drive table takes it; gone meanwhile is missing.
        const std::string& first = *spellings->second.begin();
        if (::fstatat(fd_.get(), first.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return first;
    }
    error = DosError::file_not_found;
    return {};
}

void DosDirectory::added(const std::string& host) {
    if (!listing_) return;
    std::string upper = to_upper_ascii(host);
    if (upper != host) (*listing_)[std::move(upper)].insert(host);
}

void DosDirectory::removed(const std::string& host) {
    if (!listing_) return;
    auto spellings = listing_->find(to_upper_ascii(host));
    if (spellings == listing_->end()) return;
    // Only this spelling goes; another file whose name differs in case keeps its place under the
    // same key.
    spellings->second.erase(host);
    if (spellings->second.empty()) listing_->erase(spellings);
}

DosError DosDirectory::for_each_file(std::string_view pattern,
                                     const std::function<void(std::string_view, bool)>& take) {
    if (!is_open()) return open_error_;
    int copy = ::openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0) ::close(copy);
        return DosError::access_denied;
    }
    // Names not in upper case are rare (the system makes every name upper
    // case); of the spellings of one name the search lists one, so these
    // wait until the end, each told once and only when no upper-case
    // spelling is there (that one is told on its own).
    std::map<std::string, bool> other_spellings;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.empty() || name[0] == '.' || !is_valid_dos_name(name)) continue;
        if (!matches_dos_pattern(name, pattern)) continue;
        bool is_directory = entry->d_type == DT_DIR;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            if (::fstatat(fd_.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
            is_directory = S_ISDIR(status.st_mode);
            regular = S_ISREG(status.st_mode);
        }
        if (is_directory) continue;
        std::string upper = to_upper_ascii(name);
        if (upper == name) {
            take(name, regular);
        } else {
            // The first spelling in byte order is the one a lookup takes.
            other_spellings.try_emplace(std::move(upper), false);
        }
    }
    ::closedir(dir);
    for (const auto& [upper, ignored] : other_spellings) {
        struct stat status {};
        if (::fstatat(fd_.get(), upper.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) continue;
        // Its type is left to the reading, which asks it.
        take(upper, false);
    }
    return DosError::none;
}

DosFile DosDirectory::open_file(std::string_view name, OpenMode mode, DosError* error,
                                NameMatch match) {
    if (!is_open()) {
        set(error, open_error_);
        return {};
    }
    if (!is_plain_name(name)) {
        set(error, creates(mode) ? DosError::path_not_found : DosError::file_not_found);
        return {};
    }
    int flags = host_open_flags(mode);
    int open_flags = flags_to_open(flags);
    std::string spelling = to_upper_ascii(name);
    int fd = -1;
    if (!creates(mode)) {
        // Upper case first: the system's own names, and one spelling of each.
        fd = ::openat(fd_.get(), spelling.c_str(), open_flags);
        if (fd < 0 && errno == ENOENT) {
            DosError lookup = DosError::none;
            spelling = host_name(name, lookup, match);
            if (spelling.empty()) {
                set(error, lookup);
                return {};
            }
            fd = ::openat(fd_.get(), spelling.c_str(), open_flags);
        }
    } else {
        // An existing spelling is kept; a new name is made in upper case.
        DosError lookup = DosError::none;
        std::string existing = host_name(name, lookup, match);
        if (lookup != DosError::none && lookup != DosError::file_not_found) {
            set(error, lookup);
            return {};
        }
        if (!existing.empty() && mode == OpenMode::exclusive_create) {
            set(error, DosError::file_exists);
            return {};
        }
        spelling = existing.empty() ? to_upper_ascii(name) : existing;
        fd = ::openat(fd_.get(), spelling.c_str(), open_flags, 0666);
        if (fd >= 0 && existing.empty()) added(spelling);
    }
    if (fd >= 0 && !append_from_now_on(fd, flags, open_flags)) {
        int failure = errno;
        ::close(fd);
        fd = -1;
        errno = failure;
    }
    if (fd < 0) {
        set(error, open_failure(errno));
        return {};
    }
    return DosFile::adopt(fd, mode, error);
}

bool DosDirectory::read_whole_file(std::string_view name, std::string& out, DosError* error) {
    return read_whole(name, out, error, false);
}

bool DosDirectory::read_whole_file_locked(std::string_view name, std::string& out,
                                          DosError* error) {
    return read_whole(name, out, error, true);
}

bool DosDirectory::read_listed_file(std::string_view name, std::string& out, DosError* error) {
    return read_whole(name, out, error, false, true);
}

bool DosDirectory::read_whole(std::string_view name, std::string& out, DosError* error, bool locked,
                              bool listed) {
    out.clear();
    if (!is_open()) {
        set(error, open_error_);
        return false;
    }
    if (!is_plain_name(name)) {
        set(error, DosError::file_not_found);
        return false;
    }
    int flags = host_open_flags(OpenMode::read);
    std::string spelling = to_upper_ascii(name);
    HostDescriptor fd(::openat(fd_.get(), spelling.c_str(), flags));
    if (!fd.valid() && errno == ENOENT) {
        // Another spelling: the listing told of another name.
        listed = false;
        DosError lookup = DosError::none;
        spelling = host_name(name, lookup);
        if (spelling.empty()) {
            set(error, lookup);
            return false;
        }
        fd = HostDescriptor(::openat(fd_.get(), spelling.c_str(), flags));
    }
    if (!fd.valid()) {
        set(error, open_failure(errno));
        return false;
    }
    // Locked first, so that the size is the one after the writer that held the lock.
    if (locked && !wait_for_lock(fd.get())) {
        set(error, dos_error_from_errno(errno));
        return false;
    }
    // Unlocked before the descriptor is closed, however this ends: a later
    // open of the file in this run (the claim reads it again) never waits
    // for a lock left behind by a close that failed.
    struct Unlock {
        int fd;
        ~Unlock() {
            if (fd >= 0) ::flock(fd, LOCK_UN);
        }
    } unlock{locked ? fd.get() : -1};
    struct stat status {};
    if (!listed && (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))) {
        set(error, DosError::access_denied);
        return false;
    }
    return read_descriptor(fd.get(), listed, static_cast<std::size_t>(status.st_size), out, error);
}

void DosDirectory::read_listed_files(const std::vector<std::string>& names,
                                     std::vector<std::string>& contents,
                                     std::vector<DosError>& errors, unsigned threads) {
    read_files(names, contents, errors, threads, true);
}

void DosDirectory::read_whole_files(const std::vector<std::string>& names,
                                    std::vector<std::string>& contents,
                                    std::vector<DosError>& errors, unsigned threads) {
    read_files(names, contents, errors, threads, false);
}

void DosDirectory::read_files(const std::vector<std::string>& names,
                              std::vector<std::string>& contents, std::vector<DosError>& errors,
                              unsigned threads, bool listed) {
    contents.assign(names.size(), {});
    errors.assign(names.size(), DosError::none);
    std::vector<char> look_up = names_to_look_up(
        names, threads, is_open(), [&](std::size_t i, const std::string& spelling) {
            HostDescriptor fd(
                ::openat(fd_.get(), spelling.c_str(), host_open_flags(OpenMode::read)));
            if (!fd.valid()) {
                if (errno == ENOENT) return false;
                errors[i] = open_failure(errno);
                return true;
            }
            struct stat status {};
            if (!listed && (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))) {
                errors[i] = DosError::access_denied;
                return true;
            }
            read_descriptor(fd.get(), listed, static_cast<std::size_t>(status.st_size), contents[i],
                            &errors[i]);
            return true;
        });
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (look_up[i]) read_whole(names[i], contents[i], &errors[i], false);
    }
}

void DosDirectory::remove_files(const std::vector<std::string>& names,
                                std::vector<DosError>& errors, unsigned threads) {
    errors.assign(names.size(), DosError::none);
    std::vector<char> look_up = names_to_look_up(
        names, threads, is_open(), [&](std::size_t i, const std::string& spelling) {
            if (::unlinkat(fd_.get(), spelling.c_str(), 0) == 0) return true;
            if (errno == ENOENT) return false;
            errors[i] = errno == EISDIR ? DosError::access_denied : dos_error_from_errno(errno);
            return true;
        });
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (look_up[i]) {
            errors[i] = remove_file(names[i]);
        } else if (errors[i] == DosError::none) {
            removed(to_upper_ascii(names[i]));
        }
    }
}

void DosDirectory::write_files(const std::vector<std::string>& names,
                               const std::vector<std::string>& contents,
                               std::vector<WrittenFile>& results, unsigned threads) {
    results.assign(names.size(), {});
    std::vector<int> descriptors(names.size(), -1);
    auto fail = [&](std::size_t i, int error_number) {
        results[i].error = dos_error_from_errno(error_number);
        if (descriptors[i] >= 0) ::close(descriptors[i]);
        descriptors[i] = -1;
    };
    int flags = flags_to_open(host_open_flags(OpenMode::write));
    // Open at once: at most a quarter of the descriptors the process may
    // have, so that a low limit never fails a file.
    std::size_t at_once = 256;
    if (struct rlimit limit{}; ::getrlimit(RLIMIT_NOFILE, &limit) == 0)
        at_once = std::clamp<std::size_t>(limit.rlim_cur / 4, 1, at_once);
    for (std::size_t first = 0; first < names.size(); first += at_once) {
        std::size_t count = std::min(at_once, names.size() - first);
        // First every file written, its writing to the disk begun; then
        // each flushed: the first flush commits what the others need too.
        for_each_at_once(count, threads, [&](std::size_t k) {
            std::size_t i = first + k;
            if (!is_open()) {
                results[i].error = open_error_;
                return;
            }
            if (!is_plain_name(names[i])) {
                results[i].error = DosError::path_not_found;
                return;
            }
            descriptors[i] = ::openat(fd_.get(), to_upper_ascii(names[i]).c_str(), flags, 0666);
            if (descriptors[i] < 0) {
                results[i].error = open_failure(errno);
                return;
            }
            results[i].created = true;
            std::string_view rest = contents[i];
            while (!rest.empty()) {
                ssize_t wrote = ::write(descriptors[i], rest.data(), rest.size());
                if (wrote < 0 && errno == EINTR) continue;
                if (wrote <= 0) return fail(i, wrote < 0 ? errno : ENOSPC);
                rest.remove_prefix(static_cast<std::size_t>(wrote));
            }
            // Only a start: where it is not offered, the flush does it all.
            ::sync_file_range(descriptors[i], 0, 0, SYNC_FILE_RANGE_WRITE);
        });
        // A flush waits for the disk, which is worth a thread for each.
        for_each_at_once(
            count, threads,
            [&](std::size_t k) {
                std::size_t i = first + k;
                if (descriptors[i] < 0) return;
                if (::fsync(descriptors[i]) != 0) return fail(i, errno);
                int fd = std::exchange(descriptors[i], -1);
                if (::close(fd) != 0 && errno != EINTR)
                    results[i].error = dos_error_from_errno(errno);
            },
            1);
    }
}

bool DosDirectory::file_exists(std::string_view name) {
    DosError error = DosError::none;
    struct stat status {};
    // The lookup's own status: on a file server each call is a round trip.
    std::string spelling = host_name(name, error, NameMatch::any_case, &status);
    return !spelling.empty() && S_ISREG(status.st_mode);
}

DosError DosDirectory::modified_time(std::string_view name, std::int64_t& seconds) {
    DosError error = DosError::none;
    struct stat status {};
    if (host_name(name, error, NameMatch::any_case, &status).empty()) return error;
    seconds = static_cast<std::int64_t>(status.st_mtime);
    return DosError::none;
}

DosError DosDirectory::last_change_time(std::int64_t& seconds) {
    if (!is_open()) return open_error_;
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) return dos_error_from_errno(errno);
    seconds = static_cast<std::int64_t>(status.st_mtime);
    return DosError::none;
}

DosError DosDirectory::check_writable(std::string_view name) {
    DosError error = DosError::none;
    struct stat status {};
    std::string spelling = host_name(name, error, NameMatch::any_case, &status);
    if (spelling.empty()) return error;
    if (!S_ISREG(status.st_mode)) return DosError::access_denied;
    if (::faccessat(fd_.get(), spelling.c_str(), W_OK, AT_EACCESS) != 0)
        return dos_error_from_errno(errno);
    return DosError::none;
}

DosError DosDirectory::remove_file(std::string_view name, NameMatch match) {
    if (!is_open()) return open_error_;
    if (!is_plain_name(name)) return DosError::file_not_found;
    std::string spelling = to_upper_ascii(name);
    if (::unlinkat(fd_.get(), spelling.c_str(), 0) != 0) {
        if (errno != ENOENT)
            return errno == EISDIR ? DosError::access_denied : dos_error_from_errno(errno);
        DosError lookup = DosError::none;
        spelling = host_name(name, lookup, match);
        if (spelling.empty()) return lookup;
        if (::unlinkat(fd_.get(), spelling.c_str(), 0) != 0)
            return errno == EISDIR ? DosError::access_denied : dos_error_from_errno(errno);
    }
    removed(spelling);
    return DosError::none;
}

DosError DosDirectory::move_file(std::string_view name, DosDirectory& target,
                                 std::string_view to_name, NameMatch match) {
    if (!is_open()) return open_error_;
    if (!target.is_open()) return target.open_error_;
    DosError error = DosError::none;
    if (!is_plain_name(name)) return DosError::file_not_found;
    // The source is tried in upper case (the system's own names) and looked
    // up only when that spelling is not there: each lookup is a round trip.
    std::string source = to_upper_ascii(name);
    auto look_up_source = [&] {
        source = host_name(name, error);
        return !source.empty();
    };
    if (!is_plain_name(to_name)) {
        return look_up_source() ? DosError::path_not_found : error;
    }
    if (!target.host_name(to_name, error, match).empty()) {
        // DOS never renames over a name; a missing source is told first.
        return look_up_source() ? DosError::access_denied : error;
    }
    if (error != DosError::file_not_found) return error;
    std::string made = to_upper_ascii(to_name);
    auto rename_once = [&] {
        int result = -1;
        if (!lacks_rename_noreplace_) {
            result = ::renameat2(fd_.get(), source.c_str(), target.fd_.get(), made.c_str(),
                                 RENAME_NOREPLACE);
            // Remembered: on a file server each refused call is one more round trip.
            lacks_rename_noreplace_ = result != 0 && (errno == ENOSYS || errno == EINVAL);
        }
        if (lacks_rename_noreplace_) {
            // A file system without RENAME_NOREPLACE: the target was free a moment ago.
            result = ::renameat(fd_.get(), source.c_str(), target.fd_.get(), made.c_str());
        }
        return result;
    };
    int result = rename_once();
    if (result != 0 && errno == ENOENT) {
        if (!look_up_source()) return error;
        result = rename_once();
    }
    if (result != 0) {
        if (errno == EXDEV) return DosError::not_same_device;
        if (errno == EEXIST || errno == ENOTEMPTY || errno == EINVAL)
            return DosError::access_denied;
        return dos_error_from_errno(errno);
    }
    removed(source);
    target.added(made);
    return DosError::none;
}

DosError DosDirectory::rename_within(std::string_view name, std::string_view new_name) {
    if (!is_open()) return open_error_;
    if (!is_plain_name(name) || !is_plain_name(new_name)) return DosError::file_not_found;
    std::string from(name);
    std::string to = to_upper_ascii(new_name);
    if (lacks_rename_noreplace_) return move_file(name, *this, new_name, NameMatch::made_by_system);
    if (::renameat2(fd_.get(), from.c_str(), fd_.get(), to.c_str(), RENAME_NOREPLACE) == 0) {
        removed(from);
        added(to);
        return DosError::none;
    }
    if (errno == EEXIST) return DosError::access_denied;  // DOS never renames over a name
    // Another spelling, or a file system without RENAME_NOREPLACE.
    lacks_rename_noreplace_ = errno == ENOSYS || errno == EINVAL;
    if (errno == ENOENT || lacks_rename_noreplace_)
        return move_file(name, *this, new_name, NameMatch::made_by_system);
    return dos_error_from_errno(errno);
}

DosError DosDirectory::replace_file(std::string_view temporary, std::string_view target_name,
                                    NameMatch match) {
    DosError error = DosError::none;
    if (!is_open()) return open_error_;
    if (!is_plain_name(temporary)) return DosError::file_not_found;
    if (!is_plain_name(target_name)) return DosError::path_not_found;
    std::string target = host_name(target_name, error, match);
    if (error != DosError::none && error != DosError::file_not_found) return error;
    bool made = target.empty();
    if (made) target = to_upper_ascii(target_name);
    // The temporary file is one the system made, upper case: renamed at once,
    // looked up only when it is not found so (on a file server each call is
    // a round trip).
    std::string source = to_upper_ascii(temporary);
    int result = ::renameat(fd_.get(), source.c_str(), fd_.get(), target.c_str());
    if (result != 0 && errno == ENOENT) {
        source = host_name(temporary, error, match);
        if (source.empty()) return error;
        result = ::renameat(fd_.get(), source.c_str(), fd_.get(), target.c_str());
    }
    if (result != 0)
        return errno == EISDIR || errno == ENOTDIR ? DosError::access_denied
                                                   : dos_error_from_errno(errno);
    removed(source);
    if (made) added(target);
    return DosError::none;
}

DosError DosDirectory::replace_writable_file(std::string_view temporary,
                                             std::string_view target_name, bool& writable) {
    writable = false;
    if (!is_open()) return open_error_;
    if (!is_plain_name(temporary)) return DosError::file_not_found;
    // The temporary file first, as check_writable of each would tell; it is
    // the system's own, so its spelling is known and only its access is asked.
    std::string source = to_upper_ascii(temporary);
    struct stat status {};
    if (::fstatat(fd_.get(), source.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return dos_error_from_errno(errno);
        // Another spelling: each step looks it up.
        DosError error = check_writable(temporary);
        if (error == DosError::none) error = check_writable(target_name);
        if (error != DosError::none) return error;
        writable = true;
        return replace_file(temporary, target_name);
    }
    if (!S_ISREG(status.st_mode)) return DosError::access_denied;
    if (::faccessat(fd_.get(), source.c_str(), W_OK, AT_EACCESS) != 0)
        return dos_error_from_errno(errno);
    DosError error = DosError::none;
    std::string target = host_name(target_name, error, NameMatch::any_case, &status);
    if (target.empty()) return error;
    if (!S_ISREG(status.st_mode)) return DosError::access_denied;
    if (::faccessat(fd_.get(), target.c_str(), W_OK, AT_EACCESS) != 0)
        return dos_error_from_errno(errno);
    writable = true;
    if (::renameat(fd_.get(), source.c_str(), fd_.get(), target.c_str()) != 0)
        return errno == EISDIR || errno == ENOTDIR ? DosError::access_denied
                                                   : dos_error_from_errno(errno);
    removed(source);
    return DosError::none;
}

DosError DosDirectory::sync() {
    if (!is_open()) return open_error_;
    // Flushing a file does not make its directory entry durable; creations, renames and removals
    // need this flush of the directory.
    if (::fsync(fd_.get()) != 0) return dos_error_from_errno(errno);
    return DosError::none;
}

DosError DosDirectory::sync_file_system() {
    if (!is_open()) return open_error_;
    // syncfs finds the file system through the descriptor, and the directory's own serves for
    // that.
    if (::syncfs(fd_.get()) != 0) return dos_error_from_errno(errno);
    return DosError::none;
}

}  // namespace tarvo::machine
