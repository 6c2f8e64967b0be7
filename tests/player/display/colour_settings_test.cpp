/*
 * Checks how the built-in colours and a settings file named tarvo.ini become palette table
 * entries, palette registers and attribute bytes on different display types. Most tests go through
 * set_up(), which writes the file, starts the screen and then sets up the display, so one call
 * covers the whole path. The section test calls read_colour_settings() directly, to see its result
 * and the bare table. The table is shared state handed out by reference, which is why that test
 * puts the defaults back before reading.
 */
#include "player/display/colour_settings.h"

#include <gtest/gtest.h>

#include "tests/player/display/display_fixture.h"

namespace tarvo::testing {
namespace {

using player::Edition;

class ColourSettingsTest : public DisplayFixture {};

// The index is the register number. Item n, counted from 0 for normal text, takes its foreground
// from entry 8 + n and its background from entry 1 + n, so bold text has entries 9 and 2.
constexpr player::PaletteTable default_table = {0,  9,  9,  9,  63, 43, 9,  59,
                                                63, 62, 18, 25, 8,  62, 40, 0};

TEST_F(ColourSettingsTest, TheDefaultsAreWhiteOnBlueWithYellowBoldText) {
    set_up(Edition::general, 5);
    EXPECT_EQ(player::palette_table(), default_table);
    // Normal text 0x18: foreground register 8 white (rgbRGB 111111), background
    // register 1 blue (001001); bold text 0x29: register 9 yellow (111110).
    EXPECT_EQ(colour(machine::Attribute::normal_text), 0x18);
    EXPECT_EQ(register_value(8), 63);
    EXPECT_EQ(register_value(1), 9);
    EXPECT_EQ(colour(machine::Attribute::bold_text), 0x29);
    EXPECT_EQ(register_value(9), 62);
    // Entries 0 and 15 must stay out of this loop: entry 15 holds 0 while its register shows 0x3F.
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(register_value(i), default_table[i]) << i;
    // Registers 0 and 15 keep the display's own black and white.
    EXPECT_EQ(register_value(0), 0x00);
    EXPECT_EQ(register_value(15), 0x3F);
}

// Just entry 10 differs from the general table, 0 in place of 18.
TEST_F(ColourSettingsTest, TheRussianEditionsUnderlineTextIsBlack) {
    set_up(Edition::russian, 3);
    player::PaletteTable expected = default_table;
    expected[10] = 0;
    EXPECT_EQ(player::palette_table(), expected);
    EXPECT_EQ(register_value(10), 0);
}

// One settings file and its effect on one display type.
struct SettingsCase {
    const char* name;
    int display_type;
    const char* file;
    // True once a section for the display is found, even if none of its key lines takes effect.
    bool read;
    // Palette entries expected to differ from the defaults (entry, value).
    std::vector<std::pair<int, int>> entries;
};

// Where two sections would serve, the first one wins: in the second case bold text becomes 14,4
// and the later 1,2 is ignored. A key line with a bad number changes neither entry, so "x,1" does
// not set the background to 1 either.
TEST_F(ColourSettingsTest, TheSectionsAndKeyLinesAreReadAsTheyStand) {
    const SettingsCase cases[] = {
        {"a VGA section serves an EGA display",
         3,
         "display = vga\nnormal text = 7,1\n",
         true,
         {{8, 7}, {1, 1}}},
        {"an EGA section before the VGA one serves a VGA display",
         5,
         "; colours\ndisplay = ega\nbold text = 14,4\ndisplay = vga\nbold text = 1,2\n",
         true,
         {{9, 14}, {2, 4}}},
        {"a blank after the comma is read, no blanks around = is no key",
         5,
         "display = vga\nnormal text = 7, 1\nbold text=7,1\nwindow title =7,1\n",
         true,
         {{8, 7}, {1, 1}}},
        {"a blank before the comma leaves the item",
         5,
         "display = vga\nnormal text = 7 ,1\nreverse text = x,1\n",
         true,
         {}},
        {"every item has its own two entries",
         5,
         "display = vga\nnormal text = 1,2\nbold text = 3,4\nunderline text = 5,6\n"
         "reverse text = 7,8\nwindow title = 9,10\nactive border = 11,12\n"
         "passive border = 13,14\n",
         true,
         {{8, 1},
          {1, 2},
          {9, 3},
          {2, 4},
          {10, 5},
          {3, 6},
          {11, 7},
          {4, 8},
          {12, 9},
          {5, 10},
          {13, 11},
          {6, 12},
          {14, 13},
          {7, 14}}},
        {"the next display line ends the section",
         5,
         "display = vga\ndisplay = mono\nnormal text = 7,1\n",
         true,
         {}},
        {"a CGA section is not for EGA/VGA", 5, "display = cga\nnormal text = 7,1\n", false, {}},
        {"a header in upper case is no header", 5, "DISPLAY = VGA\nnormal text = 7,1\n", false, {}},
        {"colours count modulo 64",
         5,
         "display = vga\nnormal text = 65,64\n",
         true,
         {{8, 1}, {1, 0}}},
    };
    // Lines are read in pieces of at most 127 characters: what follows a
    // 127-character start is a line of its own.
    const std::string long_line = "display = vga\n" + std::string(127, ';') + "bold text = 1,2\n";
    write_dos_text("tarvo.ini", long_line);
    start_screen(Edition::general, 5);
    player::palette_table() = player::default_palette_table();
    EXPECT_TRUE(player::read_colour_settings());
    // Taken as one line starting with ';', the text would have left entries 9 and 2 at 62 and 9.
    EXPECT_EQ(entry(9), 1);
    EXPECT_EQ(entry(2), 2);
    for (const SettingsCase& c : cases) {
        write_dos_text("tarvo.ini", c.file);
        start_screen(Edition::general, c.display_type);
        // Reading overwrites just the entries that the file names, so values from the case before
        // would otherwise remain.
        player::palette_table() = player::default_palette_table();
        EXPECT_EQ(player::read_colour_settings(), c.read) << c.name;
        // Starting from the full default table also catches a write to an entry that the case does
        // not list.
        player::PaletteTable expected = default_table;
        for (auto [i, value] : c.entries) expected[i] = static_cast<std::uint8_t>(value);
        EXPECT_EQ(player::palette_table(), expected) << c.name;
    }
}

// On CGA an item takes a single number, the attribute byte itself: 30 is 0x1E and 112 is 0x70. The
// VGA section standing first is passed over.
TEST_F(ColourSettingsTest, ACgaSectionSetsTheAttributeBytes) {
    set_up(Edition::general, 1,
           "display = vga\nnormal text = 7,1\ndisplay = cga\nnormal text = 30\n"
           "passive border = 112\n");
    EXPECT_EQ(colour(machine::Attribute::normal_text), 30);
    EXPECT_EQ(colour(machine::Attribute::passive_border), 112);
    EXPECT_EQ(colour(machine::Attribute::bold_text), 0x3E);  // the CGA default
    EXPECT_EQ(register_value(8), 0x38);                      // no palette on CGA
}

TEST_F(ColourSettingsTest, WithoutAFileOrASectionTheDefaultsStaySilently) {
    set_up(Edition::general, 5);
    EXPECT_FALSE(player::read_colour_settings());
    write_dos_text("tarvo.ini", "display = cga\nnormal text = 30\n");
    EXPECT_FALSE(player::read_colour_settings());
    EXPECT_EQ(player::palette_table(), default_table);
    EXPECT_EQ(panics(), 0);
}

// The file has a section that would set entries 8 and 1 on a colour display. Here both the table
// and register 8 must stay as they were.
TEST_F(ColourSettingsTest, MonochromeDisplaysReadNoSettings) {
    for (int type : {0, 2, 4}) {
        set_up(Edition::general, type, "display = vga\nnormal text = 7,1\n");
        EXPECT_EQ(player::palette_table(), default_table) << type;
        EXPECT_EQ(register_value(8), 0x38) << type;
    }
}

}  // namespace
}  // namespace tarvo::testing
