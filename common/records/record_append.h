#pragma once
// Writing record files durably: the text (with `\n` line ends) goes to the
// disk as DOS text in one write, and the data is flushed to the device before
// the file is closed, so a line reported as written survives a power loss and
// an append is never half made by this program's buffering.
//
// Players append while the batch tools run. A tool claims a transaction or
// capture file a player may still write by renaming it, then locks and
// reads it (claimed_files.h); a writer locks the
// file it opened by name and writes only while that name still leads to it
// (DosFile::still_named). An append is thus read by the tool whole, or finds
// its file claimed (`missing`) and the writer begins a new file of its own.

#include <string_view>

#include "common/machine/dos_files.h"

namespace tarvo::records {

enum class AppendResult {
    written,
    missing,  // no file of that name (removed, or claimed by a tool): nothing written
    failed,   // it could not be opened, written or flushed
};

// Appends `text` to the existing regular file `dos_path` under its lock.
// Never makes the file: an append never makes a record file without its
// first lines.
AppendResult append_to_record(std::string_view dos_path, std::string_view text);
// The same as true for `written`.
bool append_record_text(std::string_view dos_path, std::string_view text);

// Writes `text` to a file just opened (created) by the caller, flushes the
// data to the device and closes the file.
bool write_record_text(machine::DosFile& file, std::string_view text);
// The same for a file the caller has just created as `dos_path` in the
// transaction directory: under its lock, and only while the name still
// leads to it (`missing` when a tool claimed it in the moment since).
AppendResult write_new_record(machine::DosFile& file, std::string_view dos_path,
                              std::string_view text);

}  // namespace tarvo::records
