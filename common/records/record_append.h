#pragma once
// Writing record files durably: the text (with `\n` line ends) goes to the
// disk as DOS text in one write, and the data is flushed to the device before
// the file is closed, so a line reported as written survives a power loss and
// an append is never half made by this program's buffering.

#include <string_view>

#include "common/machine/dos_files.h"

namespace tarvo::records {

// Appends `text` to the existing regular file `dos_path`. False when the file
// is missing (an append never makes a record file without its first lines),
// cannot be opened, or the data could not be written or flushed.
bool append_record_text(std::string_view dos_path, std::string_view text);

// Writes `text` to a file just opened (created) by the caller, flushes the
// data to the device and closes the file.
bool write_record_text(machine::DosFile& file, std::string_view text);

}  // namespace tarvo::records
