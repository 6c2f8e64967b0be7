#include "common/records/dos_text.h"

#include <array>
#include <cstdio>

namespace tarvo::records {

namespace {

constexpr char end_of_text = 0x1A;  // Ctrl-Z

}  // namespace

std::string to_dos_text(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

bool write_dos_text(machine::DosFile& file, std::string_view text) {
    return file.write(to_dos_text(text));
}

bool read_dos_text(machine::DosFile& file, std::string& text) {
    text.clear();
    if (!file) return false;
    std::string bytes;
    std::array<char, 65536> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.stream())) > 0)
        bytes.append(buffer.data(), got);
    if (std::ferror(file.stream())) return false;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == end_of_text) break;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return true;
}

DosTextLines::DosTextLines(std::string_view bytes) : rest_(bytes) {
    if (std::size_t end = rest_.find(end_of_text); end != std::string_view::npos)
        rest_ = rest_.substr(0, end);
}

bool DosTextLines::next(std::string_view& line) {
    if (rest_.empty()) return false;
    std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

}  // namespace tarvo::records
