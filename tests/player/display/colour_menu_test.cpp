/*
 * Runs the colour menu with its keys queued in advance, since colour_menu() returns only after a
 * closing key, and then checks the colours and the screen last presented. On display type 1 the
 * keys change an item's attribute byte. On types 3 and 5 they change palette entries and
 * registers, while the attribute bytes stay as they are. F10 keeps the changes, F9 and Escape put
 * the old colours back, and type 4 opens no menu.
 */
#include "player/display/colour_menu.h"

#include <gtest/gtest.h>

#include "player/screen/windows.h"
#include "tests/player/display/display_fixture.h"

namespace tarvo::testing {
namespace {

namespace keys = machine::keys;
using machine::Attribute;
using player::Edition;

// Key words as the BIOS delivers them: the scan code in the high byte, the ASCII character in the
// low one, 0x2B for plus and 0x2D for minus.
constexpr machine::KeyWord plus = 0x0D2B;
constexpr machine::KeyWord minus = 0x0C2D;
constexpr machine::KeyWord f9 = machine::keys::function_key(9);

// The menu's window is 12 x 48 at row 5, column 16; its text starts one
// cell inside the frame, so window row r is screen row 6 + r and window
// column c screen column 17 + c.
constexpr int menu_row(int window_row) {
    return 6 + window_row;
}
// The labels stand three cells inside the window's text area.
constexpr int label_col = 17 + 3;

class ColourMenuTest : public DisplayFixture {};

TEST_F(ColourMenuTest, TheMenuShowsItsItemsInTheirOwnColoursAndItsHelp) {
    set_up(Edition::general, 5);
    // F10 alone closes the menu with nothing changed, so the test sees the default colours.
    type_keys({keys::f10});
    player::colour_menu();
    // The backslash before the left arrow (byte 27, the escape) makes the
    // window writer show it as a character; the title stands between blanks.
    EXPECT_EQ(presented_region(5, 16, 12, 48),
              "╔═════════════════ COLOR MENU ═════════════════╗\n"
              "║                                              ║\n"
              "║   Normal text       ↑↓  Change background    ║\n"
              "║   Bold text         ←→  Change foreground    ║\n"
              "║   Underlined text   +-  Next/last item       ║\n"
              "║   Reverse text                               ║\n"
              "║                                              ║\n"
              "║   Window title      F9  Done, ignore changes ║\n"
              "║   Active border     F10 Done, keep changes   ║\n"
              "║   Passive border                             ║\n"
              "║                                              ║\n"
              "╚══════════════════════════════════════════════╝");
    // Row 5 is missing because it is the blank line between the text styles and the window parts.
    // The high digit of each attribute is the background entry and the low digit the foreground
    // entry: 0x18 uses entries 1 and 8, and each later item uses the next pair.
    const std::pair<int, std::uint8_t> labels[] = {{1, 0x18}, {2, 0x29}, {3, 0x3A}, {4, 0x4B},
                                                   {6, 0x5C}, {7, 0x6D}, {8, 0x7E}};
    for (auto [row, attribute] : labels) {
        EXPECT_EQ(presented_attribute(menu_row(row), label_col), attribute) << row;
    }
    // The help text on the right is drawn in the normal text attribute, whatever the label beside
    // it uses.
    EXPECT_EQ(presented_attribute(menu_row(1), 17 + 21), 0x18);
    // The menu must remove its window on the way out; the checks above still work because they
    // read what was last presented.
    EXPECT_EQ(player::find_window(player::WindowKind::colour_menu), nullptr);
}

struct CgaCase {
    const char* name;
    // Pressed in this order after the menu opens on its first item; the test adds the closing F10
    // itself.
    std::vector<machine::KeyWord> keys;
    Attribute item;
    std::uint8_t before;
    std::uint8_t after;
};

TEST_F(ColourMenuTest, OnCgaTheKeysChangeTheAttributeBytes) {
    // Background runs from 0 to 7 and foreground from 0 to 15, both wrapping round. In 0xB0 the
    // high digit is the blink bit plus background 3, so Left turns foreground 0 into 15 and drops
    // blink, giving 0x3F. There are seven items, so seven plus keys lead back to the first.
    const CgaCase cases[] = {
        {"Up from background 7 gives 0", {keys::up}, Attribute::normal_text, 0x7F, 0x0F},
        {"Left from foreground 0 gives 15, without blink",
         {keys::left},
         Attribute::normal_text,
         0xB0,
         0x3F},
        {"Down from background 0 gives 7", {keys::down}, Attribute::normal_text, 0x0F, 0x7F},
        {"Right from 15 gives 0", {keys::right}, Attribute::normal_text, 0x3F, 0x30},
        {"+ goes to bold text", {plus, keys::right}, Attribute::bold_text, 0x3E, 0x3F},
        {"- from the first item goes to the passive border",
         {minus, keys::up},
         Attribute::passive_border,
         0x36,
         0x46},
        {"the items go round",
         {plus, plus, plus, plus, plus, plus, plus, keys::up},
         Attribute::normal_text,
         0x3F,
         0x4F},
        {"other keys are ignored",
         {0x1E61, keys::enter, keys::up},
         Attribute::normal_text,
         0x3F,
         0x4F},
    };
    for (const CgaCase& c : cases) {
        set_up(Edition::general, 1);
        // Set before the menu opens, so that the keys work from this value and not from the
        // default.
        machine::video_settings().set_attribute(c.item, c.before);
        for (machine::KeyWord key : c.keys) type_keys({key});
        type_keys({keys::f10});
        player::colour_menu();
        EXPECT_EQ(colour(c.item), c.after) << c.name;
    }
}

TEST_F(ColourMenuTest, OnCgaTheLabelsAreDrawnAgainInTheNewAttribute) {
    set_up(Edition::general, 1);
    type_keys({keys::up, keys::f10});
    player::colour_menu();
    // What the screen showed while the menu waited for F10.
    EXPECT_EQ(presented_attribute(menu_row(1), label_col), 0x4F);
}

TEST_F(ColourMenuTest, OnEgaAndVgaDownFromColourZeroGivesSixtyThree) {
    for (int type : {3, 5}) {
        set_up(Edition::general, type);
        // Colour numbers here run from 0 to 63, so starting at 0 lets a single Down show the wrap
        // to 63. The register is set along with the table so that both begin with the same colour.
        player::palette_table()[1] = 0;  // normal text's background
        player::set_palette_register(1);
        type_keys({keys::down, keys::left, keys::f10});
        player::colour_menu();
        EXPECT_EQ(entry(1), 63) << type;
        EXPECT_EQ(register_value(1), 63) << type;
        EXPECT_EQ(entry(8), 62) << type;  // the foreground 63 less one
        EXPECT_EQ(register_value(8), 62) << type;
        // The attribute only names palette entries 1 and 8. Changing what those entries hold
        // recolours the text without touching this byte.
        EXPECT_EQ(colour(Attribute::normal_text), 0x18) << type;  // the attribute stays
    }
}

TEST_F(ColourMenuTest, AChangeRecoloursTheScreenAtOnceAndF9PutsItBack) {
    set_up(Edition::general, 5);
    // The passive border: its background is entry 7, 59 by default.
    type_keys({minus, keys::up, keys::up, f9});
    player::colour_menu();
    // While the menu waited for F9 the screen already showed the new colour.
    EXPECT_EQ(machine_.display->shown().palette[7], 61);
    EXPECT_EQ(entry(7), 59);
    EXPECT_EQ(register_value(7), 59);

    // A second run starts at the first item again, so Right changes entry 8, the normal text
    // foreground. Escape restores it just as F9 does.
    type_keys({keys::right, keys::escape});
    player::colour_menu();
    EXPECT_EQ(machine_.display->shown().palette[8], 0);  // 63 + 1 counts round to 0
    EXPECT_EQ(register_value(8), 63);
}

TEST_F(ColourMenuTest, F9OnCgaPutsTheAttributesBack) {
    set_up(Edition::general, 1);
    // Up and Left change both halves of the byte, 0x36 to 0x45, so F9 has to restore background
    // and foreground alike.
    type_keys({minus, keys::up, keys::left, f9});
    player::colour_menu();
    EXPECT_EQ(colour(Attribute::passive_border), 0x36);
}

TEST_F(ColourMenuTest, TheRussianEditionHasItsTextsBuiltIn) {
    // With the interface strings emptied, the menu texts checked below can't come from them.
    player::set_ui_strings({});
    set_up(Edition::russian, 5);
    type_keys({keys::f10});
    player::colour_menu();
    EXPECT_EQ(presented_region(5, 16, 1, 48), "╔═════════════════ COLOR MENU ═════════════════╗");
    EXPECT_EQ(presented_region(menu_row(8), label_col, 1, 15), "Passive border ");
    EXPECT_EQ(presented_region(menu_row(7), 17 + 21, 1, 22), "F10 Done, keep changes");
}

TEST_F(ColourMenuTest, MonochromeDisplaysHaveNoColourMenu) {
    set_up(Edition::general, 4);
    // No key is queued here: the call has to return by itself without waiting for one.
    player::colour_menu();
    EXPECT_EQ(player::find_window(player::WindowKind::colour_menu), nullptr);
    EXPECT_TRUE(machine_.keyboard->used_up());
}

}  // namespace
}  // namespace tarvo::testing
