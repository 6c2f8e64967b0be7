#pragma once
// One DOS directory resolved once, and the files in it reached by name: what
// a batch tool uses for thousands of files in one directory. Every path
// service resolves its path from the drive root, name by name; here the
// directory is opened once (beneath its drive root, as every open) and each
// file is one host call relative to it.
//
// Names are single DOS names (no separator; not `.` or `..`). They are
// matched as the drive table matches them: upper case (every name the system
// makes) first, then the spelling as given, then any case; a name made is
// upper case. The any-case match uses a listing read at the first name that needs
// it and kept up to date with this directory's own changes; the batch tools
// run while no session writes, so a mixed-case name made by another program
// meanwhile is the one thing it may not see.

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/machine/dos_error.h"
#include "common/machine/dos_files.h"
#include "common/machine/host_beneath.h"

namespace tarvo::machine {

// How a name is matched: in any case, or as a name the system makes (upper
// case; found without reading the directory's listing, which for a
// directory of a million files costs more than the whole run otherwise).
enum class NameMatch { any_case, made_by_system };

class DosDirectory {
public:
    DosDirectory() = default;
    // An existing directory; path_not_found, drive_not_ready, ... otherwise.
    static DosDirectory open(std::string_view dos_path, DosError* error = nullptr);

    bool is_open() const { return fd_.valid(); }
    explicit operator bool() const { return is_open(); }

    // The names a directory search for `pattern` (find_file.h) finds among
    // the files of the directory, each once, as it lists them (upper case),
    // but in the host's order and without holding the listing: a directory
    // of a million files costs no memory. Directories are left out. An entry
    // made or removed meanwhile may be seen or not. `regular` tells whether
    // the listing shows a regular file (not a link, FIFO or device).
    DosError for_each_file(std::string_view pattern,
                           const std::function<void(std::string_view name, bool regular)>& take);

    // DosFile::open of `<directory>\<name>`.
    DosFile open_file(std::string_view name, OpenMode mode, DosError* error = nullptr,
                      NameMatch match = NameMatch::any_case);
    // read_whole_file of `<directory>\<name>`: a regular file's raw bytes.
    bool read_whole_file(std::string_view name, std::string& out, DosError* error = nullptr);
    // The same, once the file's exclusive lock is granted (DosFile::lock_exclusive):
    // a file a tool has just claimed is read after the append in flight.
    bool read_whole_file_locked(std::string_view name, std::string& out, DosError* error = nullptr);
    // read_whole_file of a file a listing has just shown as a regular file:
    // its type is not asked again (on a file server each call is a round
    // trip). A file put in its place meanwhile is still never followed and
    // never blocks the read.
    bool read_listed_file(std::string_view name, std::string& out, DosError* error = nullptr);
    // read_listed_file of several files at once, from `threads` threads: on
    // a file server each call is a round trip, and those of different files
    // overlap. `read[i]` tells whether `names[i]` was read into `contents[i]`
    // (`errors[i]` why not); a name not found in upper case is looked up
    // and read after the others.
    void read_listed_files(const std::vector<std::string>& names,
                           std::vector<std::string>& contents, std::vector<DosError>& errors,
                           unsigned threads);
    // read_whole_file of several files at once, in the same way.
    void read_whole_files(const std::vector<std::string>& names, std::vector<std::string>& contents,
                          std::vector<DosError>& errors, unsigned threads);
    // remove_file of several files at once, in the same way: `errors[i]`
    // for `names[i]`.
    void remove_files(const std::vector<std::string>& names, std::vector<DosError>& errors,
                      unsigned threads);
    // What became of one file of write_files.
    struct WrittenFile {
        DosError error = DosError::none;
        bool created = false;  // it was made (or emptied): the failure came later
    };
    // Makes (or empties) each `names[i]`, a name the system makes (upper
    // case), writes `contents[i]` into it, flushes it to the disk and closes
    // it; several files at once, from `threads` threads. All of them are
    // written before any is flushed, so that the disk commits them together
    // where one at a time would cost a commit each; and only these files
    // are flushed, not the other writes of a shared disk. `results[i]` for
    // `names[i]`; a file that failed may be left in part.
    void write_files(const std::vector<std::string>& names,
                     const std::vector<std::string>& contents, std::vector<WrittenFile>& results,
                     unsigned threads);
    // True when the file exists and may be written (it is not read-only).
    DosError check_writable(std::string_view name);
    // The time the file was last written, in seconds since 1970 by the clock
    // of the machine that holds it (the file server's).
    DosError modified_time(std::string_view name, std::int64_t& seconds);
    // The time an entry of the directory was last made, removed or renamed,
    // by the same clock.
    DosError last_change_time(std::int64_t& seconds);
    bool file_exists(std::string_view name);
    DosError remove_file(std::string_view name, NameMatch match = NameMatch::any_case);
    // Moves a file to `to_name` in `target`, never over an existing name;
    // `match` is how an existing `to_name` is looked for.
    DosError move_file(std::string_view name, DosDirectory& target, std::string_view to_name,
                       NameMatch match = NameMatch::any_case);
    // Renames `name` to `new_name` in this directory, never over an existing
    // name: one host call where `name` is the host spelling and `new_name`
    // upper case (the system's own names), else as move_file.
    DosError rename_within(std::string_view name, std::string_view new_name);
    // Renames `temporary` over `target_name` in one step, without flushing:
    // the caller flushes the temporary file first and the directory after.
    DosError replace_file(std::string_view temporary, std::string_view target_name,
                          NameMatch match = NameMatch::any_case);
    // replace_file of a temporary file the system made (upper case) over an
    // existing file, when both may be written (check_writable), the target
    // looked up once: on a file server each lookup is a round trip.
    // `writable` tells whether they may be (the error then is the rename's).
    DosError replace_writable_file(std::string_view temporary, std::string_view target_name,
                                   bool& writable);
    // Flushes the directory's entries to the disk.
    DosError sync();
    // Flushes every file of the directory's file system to the disk (syncfs):
    // one call for a batch of files just written, where a flush of each
    // would cost the disk one commit each.
    DosError sync_file_system();

private:
    void read_files(const std::vector<std::string>& names, std::vector<std::string>& contents,
                    std::vector<DosError>& errors, unsigned threads, bool listed);
    bool read_whole(std::string_view name, std::string& out, DosError* error, bool locked,
                    bool listed = false);
    // The host spelling of an existing entry, or "" with the reason.
    // `found`, when given, receives the entry's status.
    std::string host_name(std::string_view name, DosError& error,
                          NameMatch match = NameMatch::any_case, struct stat* found = nullptr);
    void added(const std::string& host);
    void removed(const std::string& host);

    HostDescriptor fd_;
    // Why the directory could not be opened: every service answers it.
    DosError open_error_ = DosError::path_not_found;
    // The file system refused RENAME_NOREPLACE (a FUSE SMB client does).
    bool lacks_rename_noreplace_ = false;
    // Upper-case name -> host spellings other than the upper-case one (which
    // the lookup tries first); read at the first any-case lookup.
    std::unique_ptr<std::unordered_map<std::string, std::set<std::string>>> listing_;
};

}  // namespace tarvo::machine
