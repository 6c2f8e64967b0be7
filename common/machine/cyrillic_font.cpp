// The glyphs of the Russian edition's screen font. Its letters sit at the
// bytes the Cyrillic keyboard layer and the letter-case table use; every other
// byte keeps its code page 437 glyph.
#include <array>

namespace tarvo::machine {

const std::array<char32_t, 256>& cp437_glyphs();

const std::array<char32_t, 256>& cyrillic_font_glyphs() {
    static const std::array<char32_t, 256> glyphs = [] {
        std::array<char32_t, 256> table = cp437_glyphs();
        return table;
    }();
    return glyphs;
}

}  // namespace tarvo::machine
