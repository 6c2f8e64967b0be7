#pragma once
// BIOS-shaped video services on the machine's video memory.

#include <cstdint>

#include "common/machine/video_memory.h"

namespace tarvo::machine {

Cell read_cell(int row, int col);
// Stores one cell; rows and columns outside the screen are ignored.
void store_cell(int row, int col, Cell cell);
// `offset` counts cells from the top left (row * 80 + col).
void store_cell_at(int offset, Cell cell);
Cell read_cell_at(int offset);

// Scroll the rectangle rows top..bottom, columns left..right (inclusive) up or
// down by `lines`, filling the opened rows with blanks of `attribute`;
// 0 lines (or more than the height) clears the rectangle.
void bios_scroll_up(int lines, std::uint8_t attribute, int top, int left, int bottom, int right);
void bios_scroll_down(int lines, std::uint8_t attribute, int top, int left, int bottom, int right);

void bios_set_cursor_position(int row, int col);
int bios_cursor_row();
int bios_cursor_col();
void bios_set_cursor_shape(std::uint16_t shape);
std::uint16_t bios_cursor_shape();

int bios_video_mode();
void bios_set_video_mode(int mode);

void bios_set_palette_register(int index, std::uint8_t colour);
std::uint8_t bios_palette_register(int index);

// The display combination code the BIOS reports for this machine's display
// (1 MDA, 2 CGA, 4 EGA colour, 5 EGA mono, 7 VGA mono, 8 VGA colour).
int bios_display_combination();

// Snapshot of mode, cursor shape and palette, as function 1Ch keeps them.
struct SavedVideoHardware {
    int video_mode = 3;
    std::uint16_t cursor_shape = 0x0607;
    std::array<std::uint8_t, 16> palette{};
};
SavedVideoHardware bios_save_video_hardware();
void bios_restore_video_hardware(const SavedVideoHardware& saved);

}  // namespace tarvo::machine
