// Video set-up and cursor services.
#include <array>
#include <cstdint>
#include <optional>

#include "common/machine/bios_video.h"
#include "common/machine/services.h"

namespace tarvo::machine {

namespace {

// Empty until save_video_state fills it. init_video empties it again, and restore_video_state
// reads it without clearing it, so a restore can be repeated.
std::optional<SavedVideoHardware>& saved_video_state() {
    static std::optional<SavedVideoHardware> saved;
    return saved;
}

// The per-display defaults, attributes in the order of `Attribute`.
struct DisplaySetUp {
    std::uint16_t video_segment;
    std::uint16_t block_cursor;
    std::uint16_t underline_cursor;
    std::array<std::uint8_t, 8> attributes;
};
// clang-format off
constexpr DisplaySetUp monochrome      = {0xB000, 0x010C, 0x0B0C, {0x0F, 0x07, 0x07, 0x07, 0x0F, 0x70, 0x87, 0x01}};
constexpr DisplaySetUp mcga_monochrome = {0xB800, 0x0007, 0x0607, {0x0F, 0x07, 0x07, 0x07, 0x0F, 0x70, 0x87, 0x0F}};
constexpr DisplaySetUp cga             = {0xB800, 0x0009, 0x0708, {0x3E, 0x36, 0x3F, 0x3F, 0x3E, 0x7B, 0xBF, 0x4B}};
constexpr DisplaySetUp ega_vga_colour  = {0xB800, 0x0007, 0x0607, {0x6D, 0x7E, 0x5C, 0x18, 0x29, 0x4B, 0x98, 0x3A}};
constexpr DisplaySetUp mcga_colour     = {0xB800, 0x0007, 0x0607, {0x16, 0x17, 0x17, 0x17, 0x14, 0x71, 0x17, 0x13}};

// By the BIOS display combination code: the display type, its set-up, and
// whether the video state is saved (VGA) to be restored at the end.
struct DisplayRow {
    int combination;
    int display_type;
    // Several rows share one set-up. The constants live as long as the program, so the reference
    // stays valid.
    const DisplaySetUp& set_up;
    bool saves_video_state;
};
// Code 8, for example, gives type 5 with the colour set-up and a saved state. Codes 7 and 11 both
// give type 4, but with segments 0xB000 and 0xB800.
constexpr DisplayRow display_rows[] = {
    {1,  0, monochrome,      false},
    {2,  1, cga,             false},
    {4,  3, ega_vga_colour,  false},
    {5,  2, monochrome,      false},
    {7,  4, monochrome,      true},
    {8,  5, ega_vga_colour,  true},
    {11, 4, mcga_monochrome, false},
    {12, 5, mcga_colour,     false},
};
// clang-format on

void decide_display(VideoSettings& v) {
    // This overwrites the whole struct, start-up cursor and modes included, so init_video must
    // store those after this call. A code without a row keeps these values.
    v = VideoSettings{};  // type 0 with the initial values
    int combination = bios_display_combination();
    for (const DisplayRow& row : display_rows) {
        if (row.combination != combination) continue;
        v.display_type = row.display_type;
        v.video_segment = row.set_up.video_segment;
        v.block_cursor = row.set_up.block_cursor;
        v.underline_cursor = row.set_up.underline_cursor;
        v.attributes = row.set_up.attributes;
        if (row.saves_video_state) v.video_state_saved = save_video_state();
        return;
    }
}

}  // namespace

VideoSettings& video_settings() {
    static VideoSettings settings;
    return settings;
}

void init_video() {
    VideoSettings& v = video_settings();
    // Drops the state of an earlier call; restore_video_state then returns false unless the
    // display found now saves a new one.
    saved_video_state().reset();
    // Cursor shape and mode are read before anything is changed, so they describe the screen as
    // the program found it.
    std::uint16_t startup_cursor = bios_cursor_shape();
    int startup_mode = bios_video_mode();
    int current_mode = startup_mode;
    // A graphics mode is switched to 80-column colour text; 40-column text
    // (modes 0 and 1) and monochrome text (7) are left alone.
    if (current_mode >= 4 && current_mode != 7) {
        bios_set_video_mode(3);
        // The mode is read back rather than taken to be 3, so current_video_mode records what the
        // BIOS reports after the switch.
        current_mode = bios_video_mode();
    }
    bios_scroll_up(0, 0x00, 0, 0, 24, 79);
    decide_display(v);
    v.startup_cursor_shape = startup_cursor;
    v.startup_video_mode = startup_mode;
    v.current_video_mode = current_mode;
    bios_set_cursor_shape(0x0F0F);
}

bool save_video_state() {
    saved_video_state() = bios_save_video_hardware();
    return true;
}

bool restore_video_state() {
    if (!saved_video_state()) return false;
    bios_restore_video_hardware(*saved_video_state());
    return true;
}

void store_cell_synced(int offset, std::uint16_t cell) {
    store_cell_at(offset, cell);
}

bool place_cursor(const CursorPlacement& window) {
    // Turns a row of the window's contents into a row of its visible part: with cursor_row 12,
    // first_shown 10 and inner_top 3, shown_row is 2 and the cursor goes to screen row 5. A
    // negative result means the row is scrolled off above, and the cursor is not touched.
    int shown_row = window.cursor_row - window.first_shown;
    if (shown_row < 0 || shown_row > window.inner_height ||
        window.cursor_col > window.inner_width) {
        return false;
    }
    bios_set_cursor_position(window.inner_top + shown_row, window.inner_left + window.cursor_col);
    const VideoSettings& v = video_settings();
    // The cursor has already moved by now. Styles 2 and 1 also set its shape and return true;
    // another style keeps the old shape and returns false, although the position has changed.
    if (window.cursor_style == 2) {
        bios_set_cursor_shape(v.block_cursor);
        return true;
    }
    if (window.cursor_style == 1) {
        bios_set_cursor_shape(v.underline_cursor);
        return true;
    }
    return false;
}

void hide_cursor() {
    bios_set_cursor_position(hidden_cursor_row, hidden_cursor_row);
}

}  // namespace tarvo::machine
