/*
 * Chooses a colour depth from environment values and converts between palette indexes and RGB. The
 * rgb_of functions turn an index into a colour; the nearest functions go the other way by trying
 * each candidate and keeping the one at the least squared distance. The comparison is strict, so
 * on a tie the lowest index wins. There is no changing state, so calls can come in any order.
 */
#include "common/host/terminal_colours.h"

#include <array>
#include <string_view>

namespace tarvo::machine {

namespace {

constexpr std::array<std::uint8_t, 4> ega_levels = {0x00, 0x55, 0xAA, 0xFF};

// clang-format off
constexpr std::array<Rgb, 16> cga_colours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

// The CGA colour for each ANSI colour number (ANSI has red where CGA has blue).
constexpr std::array<int, 16> cga_index_of_ansi = {0, 4,  2,  6,  1, 5,  3,  7,
                                                   8, 12, 10, 14, 9, 13, 11, 15};

constexpr std::array<std::uint8_t, 6> cube_levels = {0, 95, 135, 175, 215, 255};

// The channels are promoted to int, so differences may be negative. The largest result is 3 * 255
// * 255 = 195075. No square root is needed to compare distances.
int distance(Rgb a, Rgb b) {
    int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

bool contains(const char* text, std::string_view part) {
    return text != nullptr && std::string_view(text).find(part) != std::string_view::npos;
}

}  // namespace

ColourDepth detect_colour_depth(const char* term, const char* colorterm, const char* no_color) {
    // The order of the tests decides: NO_COLOR overrides everything after it, and COLORTERM
    // "truecolor" wins over a TERM of "xterm-256color".
    if (no_color != nullptr && *no_color != '\0') return ColourDepth::none;
    if (term != nullptr && std::string_view(term) == "dumb") return ColourDepth::none;
    if (contains(colorterm, "truecolor") || contains(colorterm, "24bit")) {
        return ColourDepth::truecolor;
    }
    if (contains(term, "256color")) return ColourDepth::indexed256;
    return ColourDepth::ansi16;
}

int display_type_for(ColourDepth depth) {
    return depth == ColourDepth::none ? 4 : 5;
}

Rgb rgb_of_ega_colour(std::uint8_t colour) {
    auto channel = [colour](int high_bit, int low_bit) {
        // The high bit counts 2 and the low bit 1. Colour 0x14 has bits 4 and 2 set: red is level
        // 2, green level 1, blue level 0, which gives AA 55 00.
        int level = ((colour >> high_bit) & 1) * 2 + ((colour >> low_bit) & 1);
        return ega_levels[level];
    };
    return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

Rgb rgb_of_cga_colour(int index) {
    return cga_colours[index & 0x0F];
}

Rgb rgb_of_256_colour(int index) {
    if (index >= 232) {
        auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    // The index must be at least 16, or the offset turns negative. For 208 the offset is 192, with
    // the base-6 digits 5, 2, 0: red 255, green 135, blue 0.
    int cube = index - 16;
    return {cube_levels[cube / 36], cube_levels[cube / 6 % 6], cube_levels[cube % 6]};
}

int nearest_256_colour(Rgb colour) {
    int best = 16;
    int best_distance = distance(colour, rgb_of_256_colour(16));
    for (int index = 17; index < 256; ++index) {
        int d = distance(colour, rgb_of_256_colour(index));
        if (d < best_distance) best = index, best_distance = d;
    }
    return best;
}

int nearest_16_colour(Rgb colour) {
    int best = 0;
    int best_distance = distance(colour, cga_colours[0]);
    for (int ansi = 1; ansi < 16; ++ansi) {
        // The loop counts in ANSI order and looks the colour up in CGA order. Pure 00 00 AA
        // matches CGA entry 1 and so returns ANSI 4.
        int d = distance(colour, cga_colours[cga_index_of_ansi[ansi]]);
        if (d < best_distance) best = ansi, best_distance = d;
    }
    return best;
}

}  // namespace tarvo::machine
