/*
 * Carries out DOS file and directory services with Linux host calls. A DOS path first goes through
 * the drive table, which yields a host path, whether it exists and any DOS error; the work is then
 * done relative to an opened parent directory or by an open of the resolved path, and errno is
 * turned into a DosError. Services that add or remove a name make a DirectoryChange before the
 * host call and report to it only after success. An opened descriptor passes through
 * DosFile::adopt, which wraps it in a stdio stream that DosFile owns until close.
 */
#include "common/machine/dos_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "common/machine/directory_names.h"
#include "common/machine/dos_names.h"
#include "common/machine/drives.h"
#include "common/machine/host_beneath.h"

namespace tarvo::machine {

namespace {

// The flags and the stdio mode of one entry must agree, since fdopen needs a mode that suits how
// the descriptor was opened.
struct ModeFlags {
    OpenMode mode;
    int flags;
    // Given to fdopen, which never empties a file: for "wb" the emptying is done by O_TRUNC in the
    // flags.
    const char* stdio_mode;
};

// The host open flags of each DOS mode; every open also refuses to follow a
// final symbolic link and never waits (a FIFO, a device).
constexpr std::array<ModeFlags, 7> mode_flags = {{
    {OpenMode::read, O_RDONLY, "rb"},
    {OpenMode::write, O_WRONLY | O_CREAT | O_TRUNC, "wb"},
    {OpenMode::append, O_WRONLY | O_CREAT | O_APPEND, "ab"},
    {OpenMode::read_write, O_RDWR, "r+b"},
    {OpenMode::exclusive_create, O_WRONLY | O_CREAT | O_EXCL, "wb"},
    {OpenMode::append_existing, O_WRONLY | O_APPEND, "ab"},
    {OpenMode::read_append_existing, O_RDWR | O_APPEND, "a+b"},
}};
// O_NOCTTY keeps a terminal from becoming the controlling terminal before keep_regular_file
// refuses it, and O_CLOEXEC keeps the descriptor out of programs this process starts.
constexpr int every_open = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

const ModeFlags& flags_of(OpenMode mode) {
    for (const ModeFlags& entry : mode_flags) {
        if (entry.mode == mode) return entry;
    }
    // A mode that is not in the table is treated as read, the entry that can neither create nor
    // empty a file.
    return mode_flags[0];
}

// Only regular files are opened. The O_NONBLOCK that kept the open from
// waiting on a FIFO or a device stays: it changes nothing for a regular file.
DosError keep_regular_file(int fd) {
    struct stat status {};
    // A failed fstat is answered like a wrong type: what cannot be shown to be a regular file is
    // not opened.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return DosError::access_denied;
    return DosError::none;
}

// Answers the error it stores, so that a caller can store and test in one expression, as adopt
// does. A null `out` is allowed.
DosError set(DosError* out, DosError error) {
    if (out) *out = error;
    return error;
}

// A failed open: a final symbolic link answers ELOOP, and it is not a file
// that may be opened.
DosError open_failure(int error_number) {
    return error_number == ELOOP ? DosError::access_denied : dos_error_from_errno(error_number);
}

// Resolves a name to make, or a directory: an invalid last name there means
// the path cannot be made, not that a file is missing.
ResolvedPath resolve_path(std::string_view dos_path) {
    ResolvedPath resolved = drive_table().resolve(dos_path);
    if (resolved.error == DosError::file_not_found) resolved.error = DosError::path_not_found;
    return resolved;
}

// The two ends of a move within one drive: an existing source, and a target
// whose directory exists.
DosError resolve_move(std::string_view from, std::string_view to, ResolvedPath& source,
                      ResolvedPath& target) {
    // The source is judged before the target, so when both are bad the caller hears about the
    // source. Whether the target exists is left to the caller: rename_file refuses it,
    // publish_file answers taken, replace_file renames over it.
    source = drive_table().resolve(from);
    if (source.error != DosError::none) return source.error;
    if (!source.exists) return DosError::file_not_found;
    target = resolve_path(to);
    if (target.error != DosError::none) return target.error;
    // This compares DOS drives only. One drive may still span two host file systems, which is why
    // rename_file and replace_file also look for EXDEV.
    if (source.drive != target.drive) return DosError::not_same_device;
    return DosError::none;
}

// The directories that hold both ends of a move, for one renameat.
DosError open_parent_directories(const ResolvedPath& source, const ResolvedPath& target, int flags,
                                 ParentDirectory& source_parent, ParentDirectory& target_parent) {
    // O_PATH is enough for the *at calls; replace_file passes O_RDONLY because it flushes these
    // directories afterwards, and fsync refuses an O_PATH descriptor.
    if (DosError error = open_parent_directory(source, flags, source_parent);
        error != DosError::none) {
        return error;
    }
    return open_parent_directory(target, flags, target_parent);
}

enum class EntryChange { adds, removes };

// Makes or removes the one directory entry `path` names: `host_call` (an *at
// call on the parent directory and the name) answers the DOS error, and the
// kept listing of the directory follows the change.
template <typename HostCall>
DosError change_entry(const ResolvedPath& path, EntryChange kind, HostCall host_call) {
    ParentDirectory parent;
    if (DosError error = open_parent_directory(path, O_PATH, parent); error != DosError::none) {
        return error;
    }
    // Made before the host call but told nothing when that call fails, so the listing is changed
    // only for an entry that really came or went.
    DirectoryChange change(path.host.parent_path());
    if (DosError error = host_call(parent.directory.get(), parent.name.c_str());
        error != DosError::none) {
        return error;
    }
    if (kind == EntryChange::adds) {
        change.added(parent.name);
    } else {
        change.removed(parent.name);
    }
    return DosError::none;
}

}  // namespace

// Takes O_APPEND out of the flags for the open itself. The caller passes both the wanted and the
// opened flags to append_from_now_on afterwards, or an append mode would write from offset 0 over
// the old contents.
int flags_to_open(int flags) {
    return flags & ~O_APPEND;
}

bool append_from_now_on(int fd, int wanted_flags, int opened_flags) {
    // Nothing to do when appending was not asked for or the open already had it.
    if (!(wanted_flags & O_APPEND) || (opened_flags & O_APPEND)) return true;
    // F_SETFL replaces the status flags as a whole, so the present ones are read first and kept.
    // On failure errno is left for the caller to read.
    int now = ::fcntl(fd, F_GETFL);
    return now >= 0 && ::fcntl(fd, F_SETFL, now | O_APPEND) == 0;
}

DosError open_error(OpenMode mode, int error_number) {
    // The loser of an exclusive create on some servers (sshfs) hears EPERM
    // where a local disk says EEXIST: the name is taken all the same.
    if (mode == OpenMode::exclusive_create && error_number == EPERM) return DosError::file_exists;
    return open_failure(error_number);
}

// The answer still holds O_APPEND for the append modes; DosFile::open strips it from the same
// combination with flags_to_open.
int host_open_flags(OpenMode mode) {
    return flags_of(mode).flags | every_open;
}

// The stream and the lock mark are taken out of `other`, so its destructor finds nothing to unlock
// or close. The line buffer and its size move together because getline takes them as a pair.
DosFile::DosFile(DosFile&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      error_(other.error_),
      text_ended_(other.text_ended_),
      locked_(std::exchange(other.locked_, false)),
      line_buffer_(std::move(other.line_buffer_)),
      line_room_(std::exchange(other.line_room_, 0)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
    // Without this test a self-assignment would close the very stream it is meant to keep.
    if (this != &other) {
        // The file held so far is closed first, and its answer is dropped; a caller that must know
        // whether its last data was written calls close() before assigning.
        close();
        stream_ = std::exchange(other.stream_, nullptr);
        error_ = other.error_;
        text_ended_ = other.text_ended_;
        locked_ = std::exchange(other.locked_, false);
        line_buffer_ = std::move(other.line_buffer_);
        line_room_ = std::exchange(other.line_room_, 0);
    }
    return *this;
}

DosFile::~DosFile() {
    // The result is lost here, so a writer that cares about a failed final flush calls close()
    // itself.
    close();
}

DosFile DosFile::open(std::string_view dos_path, OpenMode mode, DosError* error) {
    ResolvedPath resolved = drive_table().resolve(dos_path);
    if (resolved.error != DosError::none) {
        set(error, resolved.error);
        return {};
    }
    // A directory is refused in each mode, before any host open is tried.
    if (resolved.is_directory) {
        // The unique-name probe must see a directory's name as taken.
        set(error,
            mode == OpenMode::exclusive_create ? DosError::file_exists : DosError::access_denied);
        return {};
    }
    const ModeFlags& how = flags_of(mode);
    // Only the modes with O_CREAT go on with a missing name; read, read_write and the two
    // existing-file append modes stop here.
    if (!resolved.exists && !(how.flags & O_CREAT)) {
        set(error, DosError::file_not_found);
        return {};
    }
    DirectoryChange change(resolved.host.parent_path());
    int flags = flags_to_open(how.flags | every_open);
    HostDescriptor fd(open_resolved(resolved, flags, 0666));
    // Reported as soon as the open has made the file, even if setting the append flag then fails,
    // because the name is in the directory either way.
    if (fd.valid() && !resolved.exists) change.added(resolved.host.filename().string());
    if (!fd.valid() || !append_from_now_on(fd.get(), how.flags, flags)) {
        set(error, open_error(mode, errno));
        return {};
    }
    return adopt(fd.release(), mode, error);
}

// Owns the descriptor from the call on, also when it fails. `mode` must suit the flags the
// descriptor was opened with. Anything but a regular file answers access_denied.
DosFile DosFile::adopt(int descriptor, OpenMode mode, DosError* error) {
    HostDescriptor fd(descriptor);
    if (set(error, keep_regular_file(fd.get())) != DosError::none) return {};
    std::FILE* stream = ::fdopen(fd.get(), flags_of(mode).stdio_mode);
    if (!stream) {
        set(error, dos_error_from_errno(errno));
        return {};
    }
    // From here the stream owns the descriptor and fclose closes it; without the release it would
    // be closed a second time.
    fd.release();
    set(error, DosError::none);
    return DosFile(stream);
}

void DosFile::note_failure(int error_number) {
    // The first failure is kept, as later ones are often only its consequence. An error number of
    // 0 means that something failed without a known host reason, and becomes access_denied.
    if (error_ == DosError::none) {
        error_ = error_number == 0 ? DosError::access_denied : dos_error_from_errno(error_number);
    }
}

bool DosFile::close() {
    // With no stream the answer comes from the remembered error, so a second close after a failed
    // one still answers false.
    if (!stream_) return error_ == DosError::none;
    // The stream's error mark stays set, so a failure in an earlier read or write also makes the
    // close answer false.
    bool written = std::ferror(stream_) == 0;
    // The flush before the close keeps the host error of buffered data.
    if (std::fflush(stream_) != 0) {
        note_failure(errno);
        written = false;
    }
    // The next open of the file never waits for this lock, whatever the close answers.
    if (locked_) ::flock(::fileno(stream_), LOCK_UN);
    locked_ = false;
    // fclose gives up the stream even when it fails, so it is never tried again and stream_ is
    // cleared below in either case.
    if (std::fclose(stream_) != 0) {
        note_failure(errno);
        written = false;
    }
    // Matters only when the error mark was set but no reason was noted; a reason already kept is
    // not overwritten.
    if (!written) note_failure(0);
    stream_ = nullptr;
    text_ended_ = false;
    return written;
}

bool DosFile::size(std::uint64_t& bytes) {
    struct stat status {};
    // The flush makes buffered bytes count: with 100 bytes in the file and 20 appended in the
    // buffer, the answer is 120. On failure `bytes` is left as it was.
    if (!stream_ || std::fflush(stream_) != 0 || ::fstat(::fileno(stream_), &status) != 0) {
        note_failure(errno);
        return false;
    }
    bytes = static_cast<std::uint64_t>(status.st_size);
    return true;
}

// Cuts the file to at most `bytes` and leaves the position at its end; it never lengthens a file.
// With `bytes` 200, a file of 500 becomes 200 and one of 150 stays 150. The call to size() has
// flushed the buffer, so no older data is written out after the cut.
bool DosFile::truncate(std::uint64_t bytes) {
    std::uint64_t now = 0;
    if (!size(now)) return false;
    if (now > bytes && ::ftruncate(::fileno(stream_), static_cast<off_t>(bytes)) != 0) {
        note_failure(errno);
        return false;
    }
    // Without this a write after a cut from 500 to 200 could go on at the old offset and leave a
    // gap of zeros between.
    if (std::fseek(stream_, 0, SEEK_END) != 0) {
        note_failure(errno);
        return false;
    }
    return true;
}

bool DosFile::sync() {
    if (!stream_) return false;
    // fsync reaches only what the host already has, so the stream's own buffer must go out first.
    if (std::fflush(stream_) != 0) {
        note_failure(errno);
        return false;
    }
    if (::fsync(::fileno(stream_)) != 0) {
        note_failure(errno);
        return false;
    }
    return true;
}

// Waits without a time limit and starts again when a signal interrupts it. A flock belongs to the
// open file, not to the process, so two separate opens in one process exclude each other too.
bool wait_for_lock(int fd) {
    int result;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    // A file system without locks (an NFS mount without its lock service)
    // still gets the name check; only an append in flight at the moment of
    // a claim may then be missed.
    return result == 0 || errno == ENOLCK || errno == EOPNOTSUPP;
}

bool DosFile::lock_exclusive() {
    if (!stream_) return false;
    // The mark is also set where the file system has no locks; close then asks for an unlock whose
    // result it ignores.
    if (wait_for_lock(::fileno(stream_))) return locked_ = true;
    note_failure(errno);
    return false;
}

// Tells whether the path still leads to the file that is open here, which may have been removed,
// renamed or replaced since the open, for example during a wait for its lock.
bool DosFile::still_named(std::string_view dos_path) const {
    if (!stream_) return false;
    struct stat open_file {};
    struct stat named {};
    // A link count of 0 means that the last name is gone, so no path can match.
    if (::fstat(::fileno(stream_), &open_file) != 0 || open_file.st_nlink == 0) return false;
    ResolvedPath resolved = drive_table().resolve(dos_path);
    if (resolved.error != DosError::none) return false;
    // The name itself, never a link it may have become.
    return ::lstat(resolved.host.c_str(), &named) == 0 && named.st_dev == open_file.st_dev &&
           named.st_ino == open_file.st_ino;
}

// Reads one line and tells how it ended: by a line feed, by Ctrl-Z or by the end of the file. At
// most `kept` characters are stored, but the rest is still consumed, so the next call starts at
// the next line. A carriage return is kept and counted: with `kept` 5, "ABCDE\r\n" gives "ABCDE"
// and sets overflowed. No other thread may use the stream meanwhile, as getc_unlocked takes no
// lock.
DosLine read_dos_line(std::FILE* stream, std::string& line, std::size_t kept) {
    constexpr int end_of_text = 0x1A;  // Ctrl-Z
    line.clear();
    DosLine read;
    // An int, so that a byte of 0xFF stays distinct from EOF.
    int c;
    while ((c = ::getc_unlocked(stream)) != EOF) {
        if (c == end_of_text) {
            // The Ctrl-Z has been consumed and nothing here remembers it: a caller that called
            // again would read on beyond it.
            read.ctrl_z = true;
            return read;
        }
        read.read_any = true;
        if (c == '\n') {
            read.line_ended = true;
            return read;
        }
        if (line.size() < kept) {
            line.push_back(static_cast<char>(c));
        } else {
            read.overflowed = true;
        }
    }
    read.file_ended = true;
    return read;
}

bool DosFile::read_line(std::string& line) {
    line.clear();
    // Once a Ctrl-Z was met, each later call answers false, although the file may hold more bytes.
    if (!stream_ || text_ended_) return false;
    constexpr char end_of_text = 0x1A;  // Ctrl-Z
    // A line at a time into the stream's own buffer, not a character at a time.
    char* read = line_buffer_.release();
    ssize_t length = ::getline(&read, &line_room_, stream_);
    // getline may have moved or newly allocated the buffer, even when it read nothing, so the
    // pointer is taken back before the result is looked at.
    line_buffer_.reset(read);
    if (length <= 0) return false;
    std::string_view text(read, static_cast<std::size_t>(length));
    // Text before the Ctrl-Z is still a line: "AB", Ctrl-Z, "CD" gives "AB" now and false on the
    // next call. A Ctrl-Z at the start of a line gives false at once.
    if (std::size_t stop = text.find(end_of_text); stop != std::string_view::npos) {
        text_ended_ = true;
        text = text.substr(0, stop);
        if (text.empty()) return false;
    } else if (text.back() == '\n') {
        text.remove_suffix(1);
    }
    line.assign(text);
    // Only one carriage return is dropped, also on a last line without a line feed. An empty line
    // answers true with an empty string, which sets it apart from the end of the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool DosFile::write(std::string_view bytes) {
    if (!stream_) return false;
    // Success may mean only that the bytes are in the stream's buffer; a full disk can show up as
    // late as sync() or close().
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) return true;
    note_failure(errno);
    return false;
}

bool DosFile::write_line(std::string_view line) {
    return write(line) && write("\r\n");
}

DosError remove_file(std::string_view dos_path) {
    ResolvedPath resolved = drive_table().resolve(dos_path);
    if (resolved.error != DosError::none) return resolved.error;
    if (!resolved.exists) return DosError::file_not_found;
    if (resolved.is_directory) return DosError::access_denied;
    return change_entry(resolved, EntryChange::removes, [](int directory, const char* name) {
        if (::unlinkat(directory, name, 0) == 0) return DosError::none;
        // The entry may have become a directory since it was resolved; it is then refused with the
        // same answer as above.
        return errno == EISDIR ? DosError::access_denied : dos_error_from_errno(errno);
    });
}

// Renames or moves a file or a directory within one drive, never over another entry.
DosError rename_file(std::string_view from, std::string_view to) {
    ResolvedPath source;
    ResolvedPath target;
    if (DosError error = resolve_move(from, to, source, target); error != DosError::none) {
        return error;
    }
    // Two spellings can lead to one entry: renaming `Readme.txt` to `README.TXT` finds the source
    // itself as the target. That is a change of case, not a name already taken.
    bool same_entry = target.exists && target.host == source.host;
    if (target.exists && !same_entry)
        return DosError::access_denied;  // DOS never renames over a name

    ParentDirectory source_parent;
    ParentDirectory target_parent;
    if (DosError error =
            open_parent_directories(source, target, O_PATH, source_parent, target_parent);
        error != DosError::none) {
        return error;
    }
    // A rename that only changes the letter case gives the new name its
    // upper-case spelling, as for every name the system makes.
    if (same_entry) {
        target_parent.name = to_upper_ascii(target_parent.name);
        // The entry already has its upper-case spelling, so there is nothing to rename.
        if (target_parent.name == source_parent.name) return DosError::none;
    }
    DirectoryChange source_change(source.host.parent_path());
    DirectoryChange target_change(target.host.parent_path());
    int result =
        ::renameat2(source_parent.directory.get(), source_parent.name.c_str(),
                    target_parent.directory.get(), target_parent.name.c_str(), RENAME_NOREPLACE);
    // EINVAL can also mean that a directory would be moved into itself; the plain rename then
    // fails with EINVAL again, and this becomes access_denied below.
    if (result != 0 && (errno == ENOSYS || errno == EINVAL)) {
        // A file system without RENAME_NOREPLACE: the target was free a moment ago.
        result = ::renameat(source_parent.directory.get(), source_parent.name.c_str(),
                            target_parent.directory.get(), target_parent.name.c_str());
    }
    if (result != 0) {
        if (errno == EXDEV) return DosError::not_same_device;
        if (errno == EEXIST || errno == ENOTEMPTY || errno == EINVAL)
            return DosError::access_denied;
        return dos_error_from_errno(errno);
    }
    source_change.removed(source_parent.name);
    target_change.added(target_parent.name);
    // Directories resolved earlier may lie at or below the old name, so none of them may be
    // reused.
    if (source.is_directory) drive_table().forget_resolved_directories();
    return DosError::none;
}

namespace {

// The second name, or a rename that never replaces where links are refused.
PublishResult publish_in(ParentDirectory& source, ParentDirectory& target, int& error_number) {
    // linkat fails with EEXIST instead of replacing, so checking and taking the name are one step.
    // Removing the temporary name comes second, and its result is ignored because the target is
    // already in place.
    if (::linkat(source.directory.get(), source.name.c_str(), target.directory.get(),
                 target.name.c_str(), 0) == 0) {
        ::unlinkat(source.directory.get(), source.name.c_str(), 0);
        return PublishResult::published;
    }
    // Saved at once, since the calls below change errno.
    error_number = errno;
    if (error_number == EEXIST) {
        // A link whose answer was lost and sent again is answered EEXIST
        // although it was made: then the file has both names.
        struct stat status {};
        // The count stands as proof of the link only if the temporary file had a single name
        // before the call.
        if (::fstatat(source.directory.get(), source.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) ==
                0 &&
            status.st_nlink >= 2) {
            ::unlinkat(source.directory.get(), source.name.c_str(), 0);
            return PublishResult::published;
        }
        return PublishResult::taken;
    }
    // These errors say that a link cannot be made here, so the rename is tried; any other error is
    // a real failure.
    if (error_number != EPERM && error_number != EOPNOTSUPP && error_number != ENOSYS &&
        error_number != EMLINK) {
        return PublishResult::failed;
    }
    if (::renameat2(source.directory.get(), source.name.c_str(), target.directory.get(),
                    target.name.c_str(), RENAME_NOREPLACE) == 0) {
        return PublishResult::published;
    }
    error_number = errno;
    if (error_number == EEXIST) return PublishResult::taken;
    // Neither way is available. The file still has only its temporary name, and the caller decides
    // what to do next.
    if (error_number == EINVAL || error_number == ENOSYS || error_number == EOPNOTSUPP)
        return PublishResult::unsupported;
    return PublishResult::failed;
}

}  // namespace

// Gives a finished temporary file its final name, never over an existing one. `error` is set only
// with the result failed; for taken and unsupported it stays none, so callers must go by the
// result.
PublishResult publish_file(std::string_view temporary, std::string_view target, DosError* error) {
    set(error, DosError::none);
    ResolvedPath source;
    ResolvedPath destination;
    if (DosError failure = resolve_move(temporary, target, source, destination);
        failure != DosError::none) {
        set(error, failure);
        return PublishResult::failed;
    }
    // A name taken in any case is taken on a case-blind server too.
    if (destination.exists) return PublishResult::taken;
    ParentDirectory source_parent;
    ParentDirectory target_parent;
    if (DosError failure =
            open_parent_directories(source, destination, O_PATH, source_parent, target_parent);
        failure != DosError::none) {
        set(error, failure);
        return PublishResult::failed;
    }
    DirectoryChange source_change(source.host.parent_path());
    DirectoryChange target_change(destination.host.parent_path());
    int error_number = 0;
    PublishResult result = publish_in(source_parent, target_parent, error_number);
    if (result == PublishResult::published) {
        source_change.removed(source_parent.name);
        target_change.added(target_parent.name);
    } else if (result == PublishResult::failed) {
        set(error, dos_error_from_errno(error_number));
    }
    return result;
}

DosError make_directory(std::string_view dos_path) {
    ResolvedPath resolved = resolve_path(dos_path);
    if (resolved.error != DosError::none) return resolved.error;
    // An existing name of any kind answers access_denied, and so does one that appears between
    // this test and the mkdirat.
    if (resolved.exists) return DosError::access_denied;
    return change_entry(resolved, EntryChange::adds, [](int directory, const char* name) {
        if (::mkdirat(directory, name, 0777) == 0) return DosError::none;
        return errno == EEXIST ? DosError::access_denied : dos_error_from_errno(errno);
    });
}

DosError remove_directory(std::string_view dos_path) {
    ResolvedPath resolved = drive_table().resolve_directory(dos_path);
    if (resolved.error != DosError::none) return resolved.error;
    // The root of a drive cannot be removed.
    if (resolved.dos_path == "\\") return DosError::access_denied;
    std::string current;
    drive_table().current_directory(resolved.drive, current);
    // The closing separators make whole names compare: with `A\B` current, `\A` is refused because
    // `\A\B\` starts with `\A\`, while with `AB` current `\A` is not held back.
    std::string current_path = "\\" + current + "\\";
    if (current_path.starts_with(resolved.dos_path + "\\")) return DosError::current_directory;
    // Done before the attempt, so the remembered directories are dropped even if the removal then
    // fails.
    drive_table().forget_resolved_directories();
    return change_entry(resolved, EntryChange::removes, [](int directory, const char* name) {
        if (::unlinkat(directory, name, AT_REMOVEDIR) == 0) return DosError::none;
        // Any other reason, a directory that is not empty among them, answers access_denied.
        return errno == ENOTDIR || errno == ENOENT ? DosError::path_not_found
                                                   : DosError::access_denied;
    });
}

// Any resolve error, such as a drive that is not ready, also counts as no file; a directory of
// that name answers false.
bool file_exists(std::string_view dos_path) {
    ResolvedPath resolved = drive_table().resolve(dos_path);
    return resolved.error == DosError::none && resolved.exists && !resolved.is_directory;
}

bool directory_exists(std::string_view dos_path) {
    ResolvedPath resolved = drive_table().resolve(dos_path);
    return resolved.error == DosError::none && resolved.exists && resolved.is_directory;
}

// Reads the raw bytes, with no special treatment of Ctrl-Z or line ends. `out` is emptied first,
// and after a read error it holds what was read up to then.
bool read_whole_file(std::string_view dos_path, std::string& out, DosError* error) {
    out.clear();
    DosFile file = DosFile::open(dos_path, OpenMode::read, error);
    if (!file) return false;
    std::uint64_t size = 0;
    // The size only saves reallocations. The loop reads until fread returns nothing, so a file
    // that grows meanwhile is not cut at the size seen here.
    if (file.size(size)) out.reserve(size);
    std::array<char, 65536> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.stream())) > 0) {
        out.append(buffer.data(), got);
    }
    // fread returns 0 both at the end of the file and on an error; only the error mark tells them
    // apart.
    if (std::ferror(file.stream()) == 0) return true;
    set(error, errno == 0 ? DosError::io_error : dos_error_from_errno(errno));
    return false;
}

// Puts a temporary file in place of the target so that it lasts through a crash: the data is
// flushed first, then the file is renamed, then the directory is flushed. Renaming before the
// flush could leave the target name on contents that never reached the disk.
DosError replace_file(std::string_view temporary, std::string_view target,
                      ReplaceStep* failed_step) {
    ReplaceStep ignored;
    ReplaceStep& step = failed_step ? *failed_step : ignored;
    // `step` names the step under way, so an early return leaves it at the one that failed. After
    // a failure at flush_directory the new file already stands under the target name.
    step = ReplaceStep::rename;
    ResolvedPath source;
    ResolvedPath destination;
    if (DosError error = resolve_move(temporary, target, source, destination);
        error != DosError::none) {
        return error;
    }
    if (source.is_directory || destination.is_directory) return DosError::access_denied;

    {
        step = ReplaceStep::flush_file;
        HostDescriptor data(open_resolved(source, O_RDONLY | every_open));
        if (!data.valid()) return open_failure(errno);
        if (DosError error = keep_regular_file(data.get()); error != DosError::none) return error;
        if (::fsync(data.get()) != 0) return dos_error_from_errno(errno);
    }
    step = ReplaceStep::rename;
    ParentDirectory source_parent;
    ParentDirectory destination_parent;
    if (DosError error = open_parent_directories(source, destination, O_RDONLY, source_parent,
                                                 destination_parent);
        error != DosError::none) {
        return error;
    }
    // One rename: at every moment the target name holds the old file or the new.
    DirectoryChange source_change(source.host.parent_path());
    DirectoryChange destination_change(destination.host.parent_path());
    if (::renameat(source_parent.directory.get(), source_parent.name.c_str(),
                   destination_parent.directory.get(), destination_parent.name.c_str()) != 0) {
        return errno == EXDEV ? DosError::not_same_device : dos_error_from_errno(errno);
    }
    source_change.removed(source_parent.name);
    // An existing target keeps its entry in the directory; only a new name has to be added.
    if (!destination.exists) destination_change.added(destination_parent.name);
    step = ReplaceStep::flush_directory;
    if (::fsync(destination_parent.directory.get()) != 0) return dos_error_from_errno(errno);
    // When the file came from another directory, the removal of its old name is a change of that
    // directory and needs its own flush.
    if (source.host.parent_path() != destination.host.parent_path() &&
        ::fsync(source_parent.directory.get()) != 0) {
        return dos_error_from_errno(errno);
    }
    step = ReplaceStep::none;
    return DosError::none;
}

// Flushes the entries of a directory, so that names made, renamed or removed in it before the call
// are on the disk.
DosError sync_directory(std::string_view dos_path) {
    ResolvedPath resolved = drive_table().resolve_directory(dos_path);
    if (resolved.error != DosError::none) return resolved.error;
    // The drive root is the place other paths are opened beneath, so it is opened by its own host
    // path.
    HostDescriptor directory(resolved.host == resolved.root
                                 ? ::open(resolved.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                 : open_resolved(resolved, O_RDONLY | O_DIRECTORY));
    if (!directory.valid()) return dos_error_from_errno(errno);
    if (::fsync(directory.get()) != 0) return dos_error_from_errno(errno);
    return DosError::none;
}

}  // namespace tarvo::machine
