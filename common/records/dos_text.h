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
// DOS text bytes as read_dos_text gives them (converted in place).
std::string from_dos_text(std::string bytes);

// A DOS text file read piece by piece, as read_dos_text reads it whole: for
// files too large to hold (a lesson capture file of a large class).
class DosTextPieces {
public:
    explicit DosTextPieces(machine::DosFile& file, std::size_t piece_size = 1 << 16);
    // Appends the next piece of the text to `text`; false at the end of the
    // text or on a read error (then failed() says so).
    bool next(std::string& text);
    bool failed() const { return failed_; }

private:
    machine::DosFile& file_;
    std::string raw_;
    std::size_t piece_size_;
    bool pending_cr_ = false;  // a CR ended the last piece read
    bool ended_ = false;
    bool failed_ = false;
};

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
