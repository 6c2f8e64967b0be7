#pragma once
// Colours on a terminal: what the terminal can show, the colour of a palette
// index on each display type, and the nearest colour a smaller terminal palette has.

#include <cstdint>

namespace tarvo::machine {

// How many colours the terminal shows.
enum class ColourDepth { none, ansi16, indexed256, truecolor };

// From the environment: none when NO_COLOR is set (not empty) or TERM is
// "dumb"; truecolor when COLORTERM says "truecolor" or "24bit"; 256 when TERM
// names a 256-colour terminal; 16 otherwise. Null pointers are unset variables.
ColourDepth detect_colour_depth(const char* term, const char* colorterm, const char* no_color);

// The display type a terminal reports: 5 (VGA colour) with colours, 4 (VGA
// monochrome) without.
int display_type_for(ColourDepth depth);

// Display types 0, 2 and 4 are monochrome.
constexpr bool is_monochrome_display(int display_type) {
    return display_type == 0 || display_type == 2 || display_type == 4;
}
// Types 3 and 5 show the colours of the palette registers; type 1 the fixed CGA colours.
constexpr bool has_palette_registers(int display_type) {
    return display_type == 3 || display_type == 5;
}

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A 6-bit EGA colour rgbRGB: bits 2, 1, 0 are red, green and blue at two
// thirds, bits 5, 4, 3 add one third; each channel is 0x00, 0x55, 0xAA or 0xFF.
Rgb rgb_of_ega_colour(std::uint8_t colour);
// The 16 colours of the CGA (index 6 is brown, not dark yellow).
Rgb rgb_of_cga_colour(int index);

// The nearest colour of the xterm 256-colour palette, from its colour cube
// and grey ramp (16..255; the first 16 differ from terminal to terminal).
int nearest_256_colour(Rgb colour);
// The nearest of the 16 ANSI colours (SGR order: 0 black, 1 red, 2 green,
// 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8..15 bright), taken as the
// CGA shows them.
int nearest_16_colour(Rgb colour);
// The colour of an xterm 256-palette index 16..255.
Rgb rgb_of_256_colour(int index);

}  // namespace tarvo::machine
