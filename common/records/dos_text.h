#pragma once
// DOS text files as the record formats use them: programs see `\n` line
// ends, the disk holds CR LF, and a Ctrl-Z ends the text.

#include <string>
#include <string_view>

#include "common/machine/dos_files.h"

namespace tarvo::records {

// `text` with every `\n` written as CR LF.
std::string to_dos_text(std::string_view text);
// Writes `text` (with `\n` line ends) to a DOS text file.
bool write_dos_text(machine::DosFile& file, std::string_view text);
// Reads the rest of a DOS text file: CR LF becomes `\n`, reading stops at a
// Ctrl-Z. False on a read error.
bool read_dos_text(machine::DosFile& file, std::string& text);
// DOS text bytes as read_dos_text gives them.
std::string from_dos_text(std::string_view bytes);

// The lines of DOS text held in memory, as DosFile::read_line reads them:
// each without its CR LF or LF, and nothing after a Ctrl-Z.
class DosTextLines {
public:
    explicit DosTextLines(std::string_view bytes);
    // False when no line is left.
    bool next(std::string_view& line);

private:
    std::string_view rest_;
};

}  // namespace tarvo::records
