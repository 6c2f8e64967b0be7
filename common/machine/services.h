#pragma once
// The machine services the player and the tools call by name: video set-up,
// cursor, tick clock, console input, current drive and directory, server check.

#include <array>
#include <cstdint>
#include <string>

namespace tarvo::machine {

// The attributes in the order of the display defaults table: active border,
// passive border, window title, normal text, bold text, reverse text, the
// eighth attribute, underline text.
enum class Attribute {
    active_border,
    passive_border,
    window_title,
    normal_text,
    bold_text,
    reverse_text,
    eighth,
    underline_text,
};

struct VideoSettings {
    int display_type = 0;
    // Segment of the text screen: 0xB800 for colour and MCGA, 0xB000 for monochrome.
    std::uint16_t video_segment = 0xB800;
    std::uint16_t block_cursor = 0x0009;
    std::uint16_t underline_cursor = 0x0708;
    std::array<std::uint8_t, 8> attributes = {0x0F, 0x06, 0x06, 0x0B, 0x0E, 0x30, 0x8B, 0x4B};
    std::uint16_t startup_cursor_shape = 0x0607;
    int startup_video_mode = 3;
    int current_video_mode = 3;
    bool video_state_saved = false;

    std::uint8_t attribute(Attribute which) const { return attributes[static_cast<int>(which)]; }
    void set_attribute(Attribute which, std::uint8_t value) {
        attributes[static_cast<int>(which)] = value;
    }
};

// The video hardware's settings: one screen per process, as on the PC.
VideoSettings& video_settings();

// Decides the display type, attributes and cursor shapes, clears the screen
// and sets the cursor shape. The window system's initialisation is the
// caller's (the screen module calls it right after).
void init_video();
bool save_video_state();
bool restore_video_state();
// A plain store on this host: no CGA retrace to wait for.
void store_cell_synced(int offset, std::uint16_t cell);

// What place_cursor needs of a window.
struct CursorPlacement {
    int cursor_row = 0;
    int cursor_col = 0;
    int first_shown = 0;
    int inner_top = 0;
    int inner_left = 0;
    int inner_height = 0;
    int inner_width = 0;
    int cursor_style = 0;
};
bool place_cursor(const CursorPlacement& window);
void hide_cursor();

void start_tick_clock();
std::uint32_t read_tick_clock();

int read_key_raw();

// "X:" for the current drive.
void current_drive(std::string& out);
// Cuts `path` at its last backslash; the root (only a leading backslash) gives "".
void parent_directory(std::string& path);
// "" at the root of the current drive, otherwise "\" + the directory. The
// result is overwritten by the next call.
const std::string& current_lesson_directory();
// Makes `path` the current directory of the current drive; reports "TARVO
// cannot access the server" and returns false when it cannot.
bool server_check(const std::string& path);
// Removes every white-space character in place and returns the text.
std::string& remove_blanks(std::string& text);

}  // namespace tarvo::machine
