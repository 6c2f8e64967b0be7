#pragma once
// The 80 x 25 text screen of the PC: video memory, cursor, palette and mode.
// Everything above the machine layer writes here; the display side of the
// seam (terminal renderer or headless screen) only reads it.

#include <array>
#include <cstdint>
#include <memory>

#include "common/machine/screen_font.h"

namespace tarvo::machine {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr int screen_cells = screen_rows * screen_columns;

// One text cell: character in the low byte, attribute in the high byte.
using Cell = std::uint16_t;

constexpr Cell make_cell(std::uint8_t character, std::uint8_t attribute) {
    return static_cast<Cell>(character | (attribute << 8));
}
constexpr std::uint8_t cell_character(Cell cell) {
    return static_cast<std::uint8_t>(cell & 0xFF);
}
constexpr std::uint8_t cell_attribute(Cell cell) {
    return static_cast<std::uint8_t>(cell >> 8);
}

// Cursor row 255 puts the cursor off the screen, as the BIOS does.
inline constexpr int hidden_cursor_row = 255;

enum class CursorLook { hidden, underline, block };

// The standard EGA palette: register i holds the 6-bit colour rgbRGB.
inline constexpr std::array<std::uint8_t, 16> standard_ega_palette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

struct VideoState {
    std::array<Cell, screen_cells> cells{};
    int cursor_row = 0;
    int cursor_col = 0;
    // Start scan line in the high byte, end scan line in the low byte.
    std::uint16_t cursor_shape = 0x0607;
    std::array<std::uint8_t, 16> palette = standard_ega_palette;
    int video_mode = 3;
    // Bumped on every palette change so a renderer knows to recolour.
    std::uint32_t palette_generation = 0;
    // The font of the character generator; none for the built-in one.
    std::shared_ptr<const ScreenFont> font;
};

// How a cursor shape word looks on a terminal: bit 5 of the start line or a
// start below the end hides it; a shape of up to three scan lines is an
// underline, anything taller a block.
CursorLook cursor_look(std::uint16_t shape);

}  // namespace tarvo::machine
