/*
 * Reads a record file line by line in bounded memory; an overlong line comes back empty with a
 * result of its own.
 */
#include "common/records/record_lines.h"

#include <cstdio>

namespace tarvo::records {

std::string line_too_long_message(std::string_view file, std::size_t line_number,
                                  std::size_t room) {
    return std::string(file) + ", line " + std::to_string(line_number) + ": longer than " +
           std::to_string(room) + " characters, left out";
}

LineRead RecordLineReader::next(std::string& line, bool& line_ended) {
    line.clear();
    line_ended = false;
    if (ended_ || !file_) return LineRead::end;
    // One byte more than the room, so a CR before the LF still fits.
    machine::DosLine read = machine::read_dos_line(file_.stream(), line, room_ + 1);
    // Kept for the next call, so a last line without a line end is still returned before the end
    // is told.
    ended_ = read.ctrl_z || read.file_ended;
    if (!read.read_any) return LineRead::end;
    line_ended = read.line_ended;
    if (line_ended && !line.empty() && line.back() == '\r') line.pop_back();
    // With a room of 127, 128 bytes without a CR fit the read, yet are too long.
    if (read.overflowed || line.size() > room_) {
        line.clear();
        return LineRead::too_long;
    }
    return LineRead::line;
}

}  // namespace tarvo::records
