#pragma once
// Reading a record file a person maintains (the roll book) or every student
// can write (the log files) one line at a time, with a fixed room per line:
// whatever the file holds (binary junk, NUL bytes, a line of any length, no
// line end at all), reading ends and memory stays bounded.

#include <cstddef>
#include <string>

#include "common/machine/dos_files.h"

namespace tarvo::records {

enum class LineRead {
    line,      // a line that fits its room
    too_long,  // a line longer than the room: read to its end and dropped whole
    end,       // no further line (end of file, a Ctrl-Z, a read error)
};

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
