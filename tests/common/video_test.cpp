/*
 * Checks the text screen through BIOS-style calls: cells, scrolls, cursor shape and place,
 * start-up settings and saved state, and two string helpers besides. The calls take no machine
 * argument but act on the one installed last, so the fixture installs a test machine before each
 * case. Cases that loop over displays or modes install another for each row, set it up, and only
 * then call init_video(). What init_video() found and chose is read back through video_settings().
 */
#include <gtest/gtest.h>

#include "common/machine/bios_video.h"
#include "common/machine/services.h"
#include "common/machine/test_machine.h"

namespace tarvo::machine {
namespace {

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override { parts = install_test_machine(); }
    TestMachine parts;
};

// Fills the screen with row letters 'A'+row so scrolls can be read back.
void fill_rows() {
    for (int row = 0; row < screen_rows; ++row) {
        for (int col = 0; col < screen_columns; ++col) {
            store_cell(row, col, make_cell(static_cast<std::uint8_t>('A' + row), 0x07));
        }
    }
}

TEST_F(VideoTest, ScrollUpMovesRowsOfTheRectangleOnly) {
    fill_rows();
    // The arguments are lines, fill attribute, top, left, bottom and right, with both corners
    // inside the rectangle. Rows 2 to 4 hold C, D, E, so one line up leaves D, E and a blank row
    // in 0x1F.
    bios_scroll_up(1, 0x1F, 2, 10, 4, 12);
    EXPECT_EQ(read_cell(2, 10), make_cell('D', 0x07));
    EXPECT_EQ(read_cell(3, 12), make_cell('E', 0x07));
    EXPECT_EQ(read_cell(4, 11), make_cell(' ', 0x1F));
    EXPECT_EQ(read_cell(2, 9), make_cell('C', 0x07));   // left of the rectangle
    EXPECT_EQ(read_cell(2, 13), make_cell('C', 0x07));  // right of it
    EXPECT_EQ(read_cell(5, 10), make_cell('F', 0x07));  // below it
}

TEST_F(VideoTest, ScrollDownAndZeroLinesClear) {
    fill_rows();
    // Rows 0 to 4 hold A to E. Two lines down puts A, B, C on rows 2, 3, 4 and blanks rows 0 and
    // 1; D and E are pushed out.
    bios_scroll_down(2, 0x07, 0, 0, 4, 79);
    EXPECT_EQ(cell_character(read_cell(2, 0)), 'A');
    EXPECT_EQ(cell_character(read_cell(4, 79)), 'C');
    EXPECT_EQ(cell_character(read_cell(1, 5)), ' ');
    // A count of zero blanks the whole rectangle in the given attribute, here all 25 rows.
    bios_scroll_up(0, 0x30, 0, 0, 24, 79);
    EXPECT_EQ(read_cell(24, 79), make_cell(' ', 0x30));
    EXPECT_EQ(read_cell(0, 0), make_cell(' ', 0x30));
}

TEST_F(VideoTest, RectanglesAndStoresOutsideTheScreenAreClipped) {
    bios_scroll_up(1, 0x07, -5, -5, 100, 100);
    // Each store is one past an edge: rows end at 24, columns at 79, and linear cells at 25 * 80 -
    // 1 = 1999.
    store_cell(25, 0, 0x1234);
    store_cell(0, 80, 0x1234);
    store_cell_at(2000, 0x1234);
    EXPECT_EQ(read_cell(25, 0), 0);
    EXPECT_EQ(read_cell_at(-1), 0);
}

TEST_F(VideoTest, CursorShapesLookAsTheirScanLinesSay) {
    struct Row {
        std::uint16_t shape;
        CursorLook look;
    };
    for (Row row : {Row{0x0607, CursorLook::underline}, Row{0x0007, CursorLook::block},
                    Row{0x010C, CursorLook::block}, Row{0x0B0C, CursorLook::underline},
                    Row{0x0F0F, CursorLook::underline}, Row{0x2000, CursorLook::hidden},
                    Row{0x0706, CursorLook::hidden}}) {
        EXPECT_EQ(cursor_look(row.shape), row.look) << std::hex << row.shape;
    }
}

struct DisplayCase {
    int display_type;
    int expected_type;
    std::uint16_t segment;
    std::uint16_t block, underline;
    std::array<std::uint8_t, 8> attributes;
};

TEST_F(VideoTest, InitVideoTakesTheDefaultsOfEachDisplay) {
    const DisplayCase cases[] = {
        {0, 0, 0xB000, 0x010C, 0x0B0C, {0x0F, 0x07, 0x07, 0x07, 0x0F, 0x70, 0x87, 0x01}},
        {1, 1, 0xB800, 0x0009, 0x0708, {0x3E, 0x36, 0x3F, 0x3F, 0x3E, 0x7B, 0xBF, 0x4B}},
        {2, 2, 0xB000, 0x010C, 0x0B0C, {0x0F, 0x07, 0x07, 0x07, 0x0F, 0x70, 0x87, 0x01}},
        {3, 3, 0xB800, 0x0007, 0x0607, {0x6D, 0x7E, 0x5C, 0x18, 0x29, 0x4B, 0x98, 0x3A}},
        {4, 4, 0xB000, 0x010C, 0x0B0C, {0x0F, 0x07, 0x07, 0x07, 0x0F, 0x70, 0x87, 0x01}},
        {5, 5, 0xB800, 0x0007, 0x0607, {0x6D, 0x7E, 0x5C, 0x18, 0x29, 0x4B, 0x98, 0x3A}},
    };
    for (const DisplayCase& c : cases) {
        // The display type must be in place before init_video() runs, and a machine of its own
        // keeps one row's settings from reaching the next.
        install_test_machine(c.display_type);
        init_video();
        const VideoSettings& v = video_settings();
        EXPECT_EQ(v.display_type, c.expected_type);
        EXPECT_EQ(v.video_segment, c.segment) << c.display_type;
        EXPECT_EQ(v.block_cursor, c.block) << c.display_type;
        EXPECT_EQ(v.underline_cursor, c.underline) << c.display_type;
        EXPECT_EQ(v.attributes, c.attributes) << c.display_type;
        // The shape after start-up is the same for every display and is neither the block nor the
        // underline of its row.
        EXPECT_EQ(bios_cursor_shape(), 0x0F0F);
        EXPECT_EQ(read_cell(12, 40), make_cell(' ', 0x00));  // cleared with attribute 0
        EXPECT_EQ(v.video_state_saved, c.display_type >= 4);
    }
}

TEST_F(VideoTest, InitVideoLeavesTextModesAndSwitchesGraphicsModes) {
    struct Row {
        int mode;
        int current;
    };
    // BIOS modes 0, 1, 3 and 7 are text and stay. Modes 4 and 0x13 are graphics and give way to
    // mode 3, while the start-up mode keeps the old number.
    for (Row row : {Row{0, 0}, Row{1, 1}, Row{3, 3}, Row{7, 7}, Row{4, 3}, Row{0x13, 3}}) {
        install_test_machine();
        the_machine().video.video_mode = row.mode;
        init_video();
        EXPECT_EQ(video_settings().startup_video_mode, row.mode);
        EXPECT_EQ(video_settings().current_video_mode, row.current) << row.mode;
    }
}

TEST_F(VideoTest, SavedVideoStateComesBack) {
    init_video();
    bios_set_palette_register(3, 0x2A);
    ASSERT_TRUE(save_video_state());
    // Without this overwrite the last check would pass even if the restore did nothing.
    bios_set_palette_register(3, 0x01);
    ASSERT_TRUE(restore_video_state());
    EXPECT_EQ(bios_palette_register(3), 0x2A);
}

TEST_F(VideoTest, PlaceCursorInsideAndOutsideTheShownLines) {
    init_video();
    CursorPlacement window{.cursor_row = 7,
                           .cursor_col = 4,
                           .first_shown = 5,
                           .inner_top = 2,
                           .inner_left = 3,
                           .inner_height = 10,
                           .inner_width = 40,
                           .cursor_style = 2};
    // Screen row = 7 - 5 + 2 = 4 (text row, less first shown line, plus inner top); screen column
    // = 4 + 3 = 7.
    EXPECT_TRUE(place_cursor(window));
    EXPECT_EQ(bios_cursor_row(), 4);
    EXPECT_EQ(bios_cursor_col(), 7);
    EXPECT_EQ(bios_cursor_shape(), video_settings().block_cursor);

    window.cursor_style = 1;
    EXPECT_TRUE(place_cursor(window));
    EXPECT_EQ(bios_cursor_shape(), video_settings().underline_cursor);

    window.cursor_style = 0;  // placed, shape left alone
    window.cursor_row = 8;
    // False does not mean that the cursor stayed: it moved to row 8 - 5 + 2 = 5. Style 0 sets no
    // shape, and the result tells of that too.
    EXPECT_FALSE(place_cursor(window));
    EXPECT_EQ(bios_cursor_row(), 5);

    // Scrolled out of view: the cursor stays where it was.
    window.cursor_row = 4;
    EXPECT_FALSE(place_cursor(window));
    window.cursor_row = 16;
    EXPECT_FALSE(place_cursor(window));
    window.cursor_row = 8;
    // Row 8 is in view again, so the column alone, 41 in a window 40 wide, is the reason to
    // refuse.
    window.cursor_col = 41;
    EXPECT_FALSE(place_cursor(window));
    // Style 0 gives false even for a placed cursor, so these two positions, not the results above,
    // prove that none of the three attempts moved it.
    EXPECT_EQ(bios_cursor_row(), 5);
    EXPECT_EQ(bios_cursor_col(), 7);

    hide_cursor();
    // Hiding parks the cursor on a row far below the last one, 24.
    EXPECT_EQ(bios_cursor_row(), 255);
}

TEST(RemoveBlanksTest, RemovesEveryWhiteSpaceCharacter) {
    // Holds all six characters that isspace accepts in the C locale, with blanks at both ends and
    // a doubled one.
    std::string text = " a\tb\nc\rd\fe\vf  g ";
    EXPECT_EQ(remove_blanks(text), "abcdefg");
    std::string empty;
    EXPECT_EQ(remove_blanks(empty), "");
}

TEST(ParentDirectoryTest, CutsAtTheLastBackslash) {
    struct Row {
        const char* path;
        const char* parent;
    };
    for (Row row : {Row{"\\TARVO\\C1", "\\TARVO"}, Row{"\\TARVO", ""}, Row{"", ""}}) {
        std::string path = row.path;
        parent_directory(path);
        EXPECT_EQ(path, row.parent) << row.path;
    }
}

}  // namespace
}  // namespace tarvo::machine
