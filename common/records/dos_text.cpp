#include "common/records/dos_text.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tarvo::records {

namespace {

constexpr char end_of_text = 0x1A;  // Ctrl-Z

}  // namespace

std::string to_dos_text(std::string_view text) {
    std::string bytes;
    // Room for one added CR per 16 characters; text with shorter lines makes the string grow.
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
    std::FILE* stream = file.stream();
    // Straight into the text, sized by the file: a lesson capture file may be
    // tens of megabytes, which a growing copy would move again and again.
    struct stat status {};
    long at = std::ftell(stream);
    if (::fstat(::fileno(stream), &status) == 0 && at >= 0 && status.st_size > at) {
        text.resize(static_cast<std::size_t>(status.st_size - at));
        text.resize(std::fread(text.data(), 1, text.size(), stream));
    }
    std::array<char, 65536> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0)
        text.append(buffer.data(), got);
    if (std::ferror(stream)) {
        text.clear();
        return false;
    }
    text = from_dos_text(std::move(text));
    return true;
}

std::string from_dos_text(std::string text) {
    if (std::size_t end = text.find(end_of_text); end != std::string::npos) text.resize(end);
    // In place: the runs between carriage returns move down whole; a CR before LF goes.
    std::size_t kept = text.find('\r');
    if (kept == std::string::npos) return text;
    std::size_t from = kept;
    while (from < text.size()) {
        std::size_t cr = text.find('\r', from);
        std::size_t stop = cr == std::string::npos ? text.size() : cr;
        if (kept != from) std::memmove(&text[kept], &text[from], stop - from);
        kept += stop - from;
        if (cr == std::string::npos) break;
        if (cr + 1 >= text.size() || text[cr + 1] != '\n') text[kept++] = '\r';
        from = cr + 1;
    }
    text.resize(kept);
    return text;
}

DosTextLines::DosTextLines(std::string_view bytes) : rest_(bytes) {
    if (std::size_t end = rest_.find(end_of_text); end != std::string_view::npos)
        rest_ = rest_.substr(0, end);
}

bool DosTextLines::next(std::string_view& line) {
    if (rest_.empty()) return false;
    std::size_t end = rest_.find('\n');
    // With no LF left, end is npos and substr takes all the rest as the last line. Text ending in
    // an LF yields no extra empty line.
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

DosTextPieces::DosTextPieces(machine::DosFile& file, std::size_t piece_size)
    : file_(file), piece_size_(piece_size) {}

bool DosTextPieces::next(std::string& piece) {
    const std::size_t before = piece.size();
    while (piece.size() == before) {
        if (ended_ || !file_) return false;
        raw_.resize(piece_size_);
        std::size_t got = std::fread(raw_.data(), 1, raw_.size(), file_.stream());
        raw_.resize(got);
        if (got == 0) {
            if (std::ferror(file_.stream())) failed_ = true;
            ended_ = true;
            // A CR at the very end stays.
            if (pending_cr_ && !failed_) piece += '\r';
            pending_cr_ = false;
            return piece.size() != before;
        }
        std::string_view rest = raw_;
        if (std::size_t end = rest.find(end_of_text); end != std::string_view::npos) {
            rest = rest.substr(0, end);
            ended_ = true;
        }
        if (pending_cr_) {
            // The CR that ended the last piece goes when an LF follows it.
            if (rest.empty() ? ended_ : rest.front() != '\n') piece += '\r';
            pending_cr_ = false;
        }
        piece.reserve(piece.size() + rest.size());
        while (!rest.empty()) {
            std::size_t cr = rest.find('\r');
            if (cr == std::string_view::npos) {
                piece += rest;
                break;
            }
            piece.append(rest.data(), cr);
            if (cr + 1 == rest.size()) {
                // Whether it goes depends on the next piece (or the end of the text).
                if (ended_) {
                    piece += '\r';
                } else {
                    pending_cr_ = true;
                }
            } else if (rest[cr + 1] != '\n') {
                piece += '\r';
            }
            rest.remove_prefix(cr + 1);
        }
    }
    return true;
}

}  // namespace tarvo::records
