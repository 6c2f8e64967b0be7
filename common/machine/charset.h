#pragma once
// The screen character sets: code page 437 for the general edition, the
// Cyrillic screen font for the Russian edition. Both map the 256 screen bytes
// to Unicode for the terminal, and typed Unicode back to a screen byte.

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo::machine {

enum class CharacterSet { cp437, cyrillic };

// The glyph shown for a screen byte (byte 0 shows as a blank); for a letter
// with a stress mark, the letter.
char32_t glyph_for_byte(std::uint8_t byte, CharacterSet set);
// The glyph of a screen byte as UTF-8, with the combining mark the font draws
// over its letter where it has one (the stressed vowels of the Cyrillic font).
void append_glyph_utf8(std::string& out, std::uint8_t byte, CharacterSet set);
// The screen byte of a typed character, or none when the set has no glyph for it.
std::optional<std::uint8_t> byte_for_glyph(char32_t glyph, CharacterSet set);

}  // namespace tarvo::machine
