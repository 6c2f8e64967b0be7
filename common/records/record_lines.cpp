#include "common/records/record_lines.h"

#include <cstdio>

namespace tarvo::records {

namespace {

constexpr int end_of_text = 0x1A;  // Ctrl-Z ends DOS text

}  // namespace

std::string line_too_long_message(std::string_view file, std::size_t line_number,
                                  std::size_t room) {
    return std::string(file) + ", line " + std::to_string(line_number) + ": longer than " +
           std::to_string(room) + " characters, left out";
}

LineRead RecordLineReader::next(std::string& line, bool& line_ended) {
    line.clear();
    line_ended = false;
    if (ended_ || !file_) return LineRead::end;
    std::FILE* stream = file_.stream();
    bool read_any = false;
    bool overflowed = false;
    int c;
    while ((c = std::getc(stream)) != EOF) {
        if (c == end_of_text) {
            ended_ = true;
            break;
        }
        read_any = true;
        if (c == '\n') {
            line_ended = true;
            break;
        }
        // One byte more than the room, so a CR before the LF still fits.
        if (line.size() <= room_) {
            line.push_back(static_cast<char>(c));
        } else {
            overflowed = true;
        }
    }
    if (c == EOF) ended_ = true;
    if (!read_any) return LineRead::end;
    if (line_ended && !line.empty() && line.back() == '\r') line.pop_back();
    if (overflowed || line.size() > room_) {
        line.clear();
        return LineRead::too_long;
    }
    return LineRead::line;
}

}  // namespace tarvo::records
