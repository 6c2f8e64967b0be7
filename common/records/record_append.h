#pragma once
// Writing record files durably: the text (with `\n` line ends) goes to the
// disk as DOS text in one write, and the data is flushed to the device before
// the file is closed, so a line reported as written survives a power loss and
// an append is never half made by this program's buffering.
//
// Players append while the batch tools run. A player's file is its own: it
// is made whole under a temporary name and published under its record name
// (publish_record_file), and each append first reads what the file under
// that name begins with, through the descriptor it then writes with: a file
// that does not begin with the session's own first lines (the id, and for a
// transaction file the login time) is a namesake made by another session
// after a tool took ours, and is never written (`missing`). Where the file
// server keeps locks, the writer also locks the file and checks that the
// name still leads to it (DosFile::still_named), which closes the moment of
// a tool's claim (claimed_files.h); nothing depends on that lock.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/dos_files.h"

namespace tarvo::records {

enum class AppendResult {
    written,
    // No file of ours under that name (removed, claimed by a tool, or a
    // namesake of another session): nothing written.
    missing,
    failed,  // it could not be opened, written or flushed
};

// Appends `text` to the existing regular file `dos_path` under its lock,
// when the file begins with `head` (DOS text; empty: any file). Never makes
// the file: an append never makes a record file without its first lines.
AppendResult append_to_record(std::string_view dos_path, std::string_view text,
                              std::string_view head = {});
// The same as true for `written`.
bool append_record_text(std::string_view dos_path, std::string_view text);

// Writes `text` to a file just opened (created) by the caller, flushes the
// data to the device and closes the file.
bool write_record_text(machine::DosFile& file, std::string_view text);
// Makes a new record file `<directory>\<name>` holding `text` whole, for
// the first free name `name_at(0)`, `name_at(1)`, ... (at most `attempts`):
// the text goes to a temporary file of a name no other machine makes, which
// is then published without replacing anything (machine::publish_file). A
// name is passed over while a tool's claimed file of it waits
// (claimed_files.h). Where the server offers neither links nor renames
// that never replace, the name is made by an exclusive create; `unsure`,
// when given, receives the names whose create was won here but whose file
// did not read back as written (some clients let two machines win it, or
// do not yet show the file): they were passed over, yet may hold `text`
// and nobody else's. The name made, or none (the names ran out, or a file
// could not be written).
std::optional<std::string> publish_record_file(
    std::string_view directory, const std::function<std::string(std::uint32_t)>& name_at,
    std::uint32_t attempts, std::string_view text, std::vector<std::string>* unsure = nullptr);
// The name of the temporary file publish_record_file writes first: 16
// hexadecimal digits of 64 random bits, `.TMP`, which no tool reads and no
// other machine makes.
std::string make_temporary_record_name();
bool is_temporary_record_name(std::string_view name);

}  // namespace tarvo::records
