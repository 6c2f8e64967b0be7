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
    // Line by line: the runs between line ends are copied whole.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            bytes += text;
            break;
        }
        bytes.append(text.data(), end);
        bytes += "\r\n";
        text.remove_prefix(end + 1);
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
    text = from_dos_text(bytes);
    return true;
}

std::string from_dos_text(std::string_view bytes) {
    std::string text;
    std::string_view rest = bytes;
    if (std::size_t end = rest.find(end_of_text); end != std::string_view::npos)
        rest = rest.substr(0, end);
    text.reserve(rest.size());
    // The runs between carriage returns are copied whole; a CR before LF goes.
    while (!rest.empty()) {
        std::size_t cr = rest.find('\r');
        if (cr == std::string_view::npos) {
            text += rest;
            break;
        }
        text.append(rest.data(), cr);
        if (cr + 1 >= rest.size() || rest[cr + 1] != '\n') text += '\r';
        rest.remove_prefix(cr + 1);
    }
    return text;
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
