#pragma once
// DOS file services on the drive table: opening in the DOS modes, removing,
// renaming, directories, and atomic replacement through a temporary file.

#include <cstdio>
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
    // Opens for reading a text file a person writes: one saved as UTF-8 is
    // read in the running edition's character set (person_text.h).
    static DosFile open_person_text(std::string_view dos_path, DosError* error = nullptr);

    bool is_open() const { return stream_ != nullptr; }
    explicit operator bool() const { return is_open(); }
    std::FILE* stream() const { return stream_; }
    // Flushes and closes; false when data could not be written.
    bool close();

    // DOS text reading: one line of any length without its CR LF or LF;
    // false at end of file. A Ctrl-Z (0x1A) ends the text, as in DOS text mode.
    bool read_line(std::string& line);
    bool write(std::string_view bytes);
    // Writes `line` followed by CR LF.
    bool write_line(std::string_view line);

  private:
    explicit DosFile(std::FILE* stream) : stream_(stream) {}
    std::FILE* stream_ = nullptr;
    // The converted text a memory stream reads from; its address never moves.
    std::unique_ptr<std::string> converted_;
    // A Ctrl-Z ends DOS text: read_line reads nothing after it.
    bool text_ended_ = false;
};

DosError remove_file(std::string_view dos_path);
DosError rename_file(std::string_view from, std::string_view to);
DosError make_directory(std::string_view dos_path);
DosError remove_directory(std::string_view dos_path);
bool file_exists(std::string_view dos_path);
bool directory_exists(std::string_view dos_path);
// Reads a whole regular file as raw bytes; false when it cannot be read.
bool read_whole_file(std::string_view dos_path, std::string& out);

// Replaces `target` by `temporary` in one step: the temporary file's data is
// flushed, it is renamed over the target, and the directory is flushed, so a
// crash leaves the old file or the new one, never neither.
DosError replace_file(std::string_view temporary, std::string_view target);

}  // namespace tarvo::machine
