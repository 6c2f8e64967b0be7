#pragma once
// Reading a record file a person maintains (the roll book) or every student
// can write (the log files) one line at a time, with a fixed room per line:
// whatever the file holds (binary junk, NUL bytes, a line of any length, no
// line end at all), reading ends and memory stays bounded.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/machine/dos_files.h"
#include "common/machine/person_text_file.h"

namespace tarvo::records {

using machine::LineRead;

// What a tool says of a line of a file a person maintains that is longer
// than its room (the line is left out, as the player leaves it out).
std::string line_too_long_message(std::string_view file, std::size_t line_number, std::size_t room);

class RecordLineReader {
public:
    RecordLineReader(machine::DosFile& file, std::size_t room) : file_(file), room_(room) {}

    // The next line without its CR LF or LF. `line_ended` tells whether the
    // line had a line end (the last line of a file may have none).
    LineRead next(std::string& line, bool& line_ended);

private:
    machine::DosFile& file_;
    std::size_t room_;
    bool ended_ = false;
};

}  // namespace tarvo::records
