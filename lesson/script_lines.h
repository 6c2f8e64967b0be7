#pragma once
// Reading lesson-script lines the way the loaders have always read them:
// through a 256-byte buffer, so a line longer than 255 characters comes in
// as several lines. Works on an open file or on bytes in memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace tarvo::player {

// A source of bytes: an open file (not owned) or a piece of memory.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : memory_(bytes) {}
    explicit ByteReader(std::FILE* stream) : stream_(stream) {}

    // The next byte (0 to 255), or -1 at the end.
    int get();
    int peek();
    // Moves to `offset` from the start. A position past the end is allowed
    // and simply reads nothing; false when the position cannot be set.
    bool seek(std::uint32_t offset);
    // Reads exactly `count` bytes; false when the data ends first.
    bool read_exact(void* out, std::size_t count);

private:
    std::FILE* stream_ = nullptr;
    std::string_view memory_;
    std::size_t position_ = 0;
};

// How line ends arrive: a script is read in text mode (CR LF is one line
// feed), a taskbase in binary mode (the CR is an ordinary character).
enum class LineMode { text, binary };

inline constexpr std::size_t line_buffer_size = 256;

// One line as the buffer took it: at most 255 bytes, including the line
// feed when one ended it.
struct ScriptLine {
    std::array<char, line_buffer_size> bytes{};
    std::size_t length = 0;
    std::string_view raw() const { return {bytes.data(), length}; }
};

// Reads the next line; false at the end of the data. A last line without a
// line break is a line like any other.
bool read_script_line(ByteReader& reader, LineMode mode, ScriptLine& line);

// Blank, tab, CR, LF, vertical tab, form feed.
bool is_white_space(char c);
std::string_view trim(std::string_view text);
std::string_view trim_right(std::string_view text);

// ASCII comparison without regard to case, as the DOS run-time compared names.
bool equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace tarvo::player
