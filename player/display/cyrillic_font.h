#pragma once
// The Russian edition's Cyrillic screen font, through the resident font
// loader of the machine layer.

#include <string>
#include <string_view>

namespace tarvo::player {

// Loads and activates the font file `file`: true when the font shows. Shows
// LB2 on a monochrome adapter or CGA, LB3 when the loader is absent, LB4
// when the file cannot be loaded and LB6 when the font cannot be activated,
// and returns false; the screen then keeps the built-in font.
bool load_cyrillic_font(std::string_view file);

// The font file for this display: "cyrillic.vga" on VGA and MCGA (types 4
// and 5), "cyrillic.ega" otherwise.
std::string cyrillic_font_file();

// The session's first pass loads the font; later passes only ask the loader
// to put it back, when it had been loaded.
void start_cyrillic_font();
void activate_cyrillic_font();

// Whether the first pass loaded the font (cleared for a new run in tests).
bool cyrillic_font_loaded();
void reset_cyrillic_font();

}  // namespace tarvo::player
