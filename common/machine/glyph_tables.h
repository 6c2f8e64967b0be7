#pragma once
// The two glyph tables behind the screen character sets (charset.h): code
// page 437 (charset.cpp) and the Cyrillic screen font built on it
// (cyrillic_font.cpp), which keeps the lower half and the box drawing of code
// page 437 and puts its letters in place of upper-half glyphs.

#include <array>
#include <cstdint>

namespace tarvo::machine {

const std::array<char32_t, 256>& cp437_glyphs();
const std::array<char32_t, 256>& cyrillic_font_glyphs();
// Whether the font draws `byte` as a letter with a stress mark.
bool cyrillic_font_stresses(std::uint8_t byte);

}  // namespace tarvo::machine
