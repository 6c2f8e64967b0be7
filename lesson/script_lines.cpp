/*
 * Serves script bytes from a stream when one is set, else from a memory view with its own
 * position, and cuts them into lines. The line reader pulls one character at a time through the
 * byte reader, so both sources split alike.
 */
#include "lesson/script_lines.h"

#include <cstring>

#include "common/machine/dos_names.h"

namespace tarvo::player {

int ByteReader::get() {
    if (stream_) return std::getc(stream_);
    if (position_ >= memory_.size()) return -1;
    // Without the unsigned cast a byte such as 0xFF could come out negative and pass for the end
    // of the data.
    return static_cast<unsigned char>(memory_[position_++]);
}

int ByteReader::peek() {
    if (stream_) {
        int c = std::getc(stream_);
        if (c != EOF) std::ungetc(c, stream_);
        return c;
    }
    if (position_ >= memory_.size()) return -1;
    return static_cast<unsigned char>(memory_[position_]);
}

bool ByteReader::seek(std::uint32_t offset) {
    if (stream_) return std::fseek(stream_, static_cast<long>(offset), SEEK_SET) == 0;
    // No range check here: the reading methods compare the position with the size themselves.
    position_ = offset;
    return true;
}

bool ByteReader::read_exact(void* out, std::size_t count) {
    if (stream_) return std::fread(out, 1, count, stream_) == count;
    // Subtracting, rather than adding count to the position, cannot overflow. A failed read moves
    // to the end.
    if (position_ >= memory_.size() || memory_.size() - position_ < count) {
        position_ = memory_.size();
        return false;
    }
    std::memcpy(out, memory_.data() + position_, count);
    position_ += count;
    return true;
}

bool read_script_line(ByteReader& reader, LineMode mode, ScriptLine& line) {
    line.length = 0;
    // One byte of the buffer is the terminator, so 255 characters at most.
    while (line.length < line_buffer_size - 1) {
        int c = reader.get();
        if (c < 0) break;
        // Only a CR directly before an LF is dropped; a lone CR stays in the line.
        if (mode == LineMode::text && c == '\r' && reader.peek() == '\n') continue;
        line.bytes[line.length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    return line.length > 0;
}

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim_right(std::string_view text) {
    while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
    return trim_right(text);
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return machine::equal_ignoring_case(a, b);
}

}  // namespace tarvo::player
