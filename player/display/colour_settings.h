#pragma once
// The colour settings: the seven attributes' colours on a colour display,
// read from tarvo.ini when the display is set up and changed in place by the
// colour menu for the rest of the run.

#include <array>
#include <cstdint>

#include "common/machine/services.h"

namespace tarvo::player {

// The seven items in their order everywhere in the colour settings.
inline constexpr int colour_items = 7;
inline constexpr std::array<machine::Attribute, colour_items> colour_item_attributes = {
    machine::Attribute::normal_text,    machine::Attribute::bold_text,
    machine::Attribute::underline_text, machine::Attribute::reverse_text,
    machine::Attribute::window_title,   machine::Attribute::active_border,
    machine::Attribute::passive_border,
};

// The EGA/VGA palette table: entry i goes to palette register i; item k's
// foreground is entry 8 + k and its background entry 1 + k.
using PaletteTable = std::array<std::uint8_t, 16>;
PaletteTable& palette_table();
// This edition's default table.
PaletteTable default_palette_table();
constexpr int foreground_entry(int item) {
    return 8 + item;
}
constexpr int background_entry(int item) {
    return 1 + item;
}

// Display types 1 (CGA), 3 and 5 (EGA/VGA colour) have colour settings; a
// colour MCGA keeps its own fixed attributes.
bool has_colour_settings();
bool has_palette_settings();

// Reads the display's section of tarvo.ini in the current directory: false
// when the file does not open or holds no section for this display.
bool read_colour_settings();
// Loads palette table entry i into palette register i.
void set_palette_register(int i);

// The display set-up after the video initialisation: the default table,
// then the settings file, then palette registers 1 to 14 on EGA/VGA.
void set_up_display();

}  // namespace tarvo::player
