#pragma once
// DOS file services on the drive table: opening in the DOS modes, removing,
// renaming, directories, and atomic replacement through a temporary file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "common/machine/dos_error.h"

namespace tarvo::machine {

enum class OpenMode {
    read,              // existing regular file, from the start
    write,             // create or truncate
    append,            // create or append at the end
    read_write,        // existing file, read and write
    exclusive_create,  // create; file_exists when the name is taken
    append_existing,   // existing file, at the end; never creates
    // Existing file, read anywhere, written at the end; never creates: a
    // writer reads what the file begins with before it appends.
    read_append_existing,
};

// An open DOS file. Closing is automatic; the stream is for formatted I/O.
// Only regular files are ever opened: a FIFO, device, directory or symbolic
// link answers access_denied, and opening never blocks.
class DosFile {
public:
    DosFile() = default;
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;
    DosFile(DosFile&& other) noexcept;
    DosFile& operator=(DosFile&& other) noexcept;
    ~DosFile();

    static DosFile open(std::string_view dos_path, OpenMode mode, DosError* error = nullptr);

    bool is_open() const { return stream_ != nullptr; }
    explicit operator bool() const { return is_open(); }
    std::FILE* stream() const { return stream_; }
    // Flushes and closes; false when data could not be written.
    bool close();
    // Flushes the data to the disk (fsync); false when it could not be.
    bool sync();
    // The file's size in bytes; false when it cannot be told.
    bool size(std::uint64_t& bytes);
    // Cuts the file to `bytes` (a longer file) and goes to its end.
    bool truncate(std::uint64_t bytes);
    // Players and batch tools meet at the files of the transaction directory
    // through these two: a writer locks the file it opened by name and then
    // checks that the name still leads to it; a tool renames (claims) a file
    // before it locks and reads it. So every append either ends before the
    // tool's lock is granted, or finds the name gone and writes nothing.
    // Waits for the exclusive lock (flock) of the open file; released on close.
    // True also where the file system has no locks (wait_for_lock).
    bool lock_exclusive();
    // True when `dos_path` names this very open file and it is still linked.
    bool still_named(std::string_view dos_path) const;
    // Why the first failed write, flush, sync or close of this file failed
    // (disk_full, io_error, ...); none while everything succeeded.
    DosError error() const { return error_; }

    // DOS text reading: one line of any length without its CR LF or LF;
    // false at end of file. A Ctrl-Z (0x1A) ends the text, as in DOS text mode.
    bool read_line(std::string& line);
    bool write(std::string_view bytes);
    // Writes `line` followed by CR LF.
    bool write_line(std::string_view line);

private:
    friend class DosDirectory;
    explicit DosFile(std::FILE* stream) : stream_(stream) {}
    // Takes over an open descriptor of a regular file; closed on failure.
    static DosFile adopt(int fd, OpenMode mode, DosError* error);
    void note_failure(int error_number);
    std::FILE* stream_ = nullptr;
    DosError error_ = DosError::none;
    // A Ctrl-Z ends DOS text: read_line reads nothing after it.
    bool text_ended_ = false;
    // lock_exclusive was granted: close unlocks before it closes.
    bool locked_ = false;
    // read_line's buffer (getline's, from malloc), kept from line to line.
    struct FreeBuffer {
        void operator()(char* buffer) const { std::free(buffer); }
    };
    std::unique_ptr<char, FreeBuffer> line_buffer_;
    std::size_t line_room_ = 0;
};

// One line of DOS text read from `stream` into `line`: the bytes up to the
// next LF (not kept; a CR before it is), at most `kept` of them kept and the
// rest skipped. A Ctrl-Z (0x1A) ends the text.
struct DosLine {
    bool read_any = false;    // false: no line was left
    bool line_ended = false;  // an LF ended it (the last line may have none)
    bool overflowed = false;  // it had more than `kept` bytes
    bool ctrl_z = false;      // a Ctrl-Z ended the text
    bool file_ended = false;  // the end of the file (or a read error) came
};
DosLine read_dos_line(std::FILE* stream, std::string& line, std::size_t kept = std::string::npos);

// flock(LOCK_EX) of a host descriptor, waiting; true also where the file
// system keeps no locks (ENOLCK, EOPNOTSUPP).
bool wait_for_lock(int fd);

// The DOS error of an open in `mode` that failed with `error_number`.
DosError open_error(OpenMode mode, int error_number);

// The host open(2) flags of a DOS mode, as every open of this layer uses
// them: never following a final link, never waiting, closed on exec.
int host_open_flags(OpenMode mode);
// A FUSE SMB client fails every open with O_APPEND (EIO, after it has made a
// file that was to be made): files are opened without it, and
// append_from_now_on then sets it on the descriptor.
int flags_to_open(int flags);
// Sets O_APPEND when `wanted_flags` has it and `opened_flags` had not; false
// (errno set) when it cannot be set.
bool append_from_now_on(int fd, int wanted_flags, int opened_flags);

// Publishing a file written whole under a temporary name: it gets the name
// `target` (same directory) without replacing any file of that name, and
// the temporary name goes. A second name (link) is made in one server step
// on NFS, SMB and sshfs; where links are refused, a rename that never
// replaces; where neither is offered, `unsupported` (the temporary file is
// left for the caller).
enum class PublishResult { published, taken, unsupported, failed };
PublishResult publish_file(std::string_view temporary, std::string_view target,
                           DosError* error = nullptr);

DosError remove_file(std::string_view dos_path);
DosError rename_file(std::string_view from, std::string_view to);
DosError make_directory(std::string_view dos_path);
DosError remove_directory(std::string_view dos_path);
bool file_exists(std::string_view dos_path);
bool directory_exists(std::string_view dos_path);
// Reads a whole regular file as raw bytes; false when it cannot be read,
// with the reason in `error` when given.
bool read_whole_file(std::string_view dos_path, std::string& out, DosError* error = nullptr);

// The step of a replacement that failed.
enum class ReplaceStep {
    none,
    flush_file,       // the temporary file's data: nothing was renamed
    rename,           // the old file is still in place
    flush_directory,  // the rename was done, but may not be on the disk yet
};

// Replaces `target` by `temporary` in one step: the temporary file's data is
// flushed, it is renamed over the target, and the directory is flushed, so a
// crash leaves the old file or the new one, never neither. `failed_step`,
// when given, tells which step a failure comes from.
DosError replace_file(std::string_view temporary, std::string_view target,
                      ReplaceStep* failed_step = nullptr);
// Flushes a directory's entries (fsync of the directory itself).
DosError sync_directory(std::string_view dos_path);

}  // namespace tarvo::machine
