#pragma once
// A screen font: which character the terminal shows for each of the 256
// screen bytes. The font loader reads one from a font file (the format is
// described in the README); the renderer shows the active one.

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo::machine {

struct ScreenFont {
    // The UTF-8 text the terminal is sent for each byte: one character,
    // perhaps followed by combining marks drawn over it.
    std::array<std::string, 256> glyph_text;
};

// Reads the text of a font file; none when it is not a font file of this
// format (wrong first line, a byte missing or given twice, a malformed line,
// a control character that would steer the terminal, too long).
std::shared_ptr<const ScreenFont> parse_screen_font(std::string_view text);

// The longest font file the loader reads: a full font is about 8 KB.
inline constexpr std::size_t max_font_file_size = 64 * 1024;

inline constexpr std::string_view font_file_first_line = "TARVO screen font";

}  // namespace tarvo::machine
