// Starting and ending the window system.
#include "player/screen/window_system.h"

#include <array>

#include "common/machine/bios_video.h"
#include "common/machine/services.h"
#include "lesson/pools.h"
#include "player/screen/screen_geometry.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

// The palette registers 1 to 15 of a standard EGA colour display.
constexpr std::array<std::uint8_t, 15> standard_ega_registers = {1,  2,  3,  4,  5,  20, 7, 56,
                                                                 57, 58, 59, 60, 61, 62, 63};

}  // namespace

void init_window_system() {
    WindowSystem& system = window_system();
    // The pools are released while the records can still tell their kinds. Clearing the list then
    // frees the records, so window pointers kept from before are no longer valid.
    for (const auto& window : system.windows) pool_release(line_pool(window->kind));
    system.windows.clear();
    system.stacking.clear();
    system.screen_map.fill(0);
    system.serial_counter = 1;
}

void start_screen() {
    // Comes first because window colours are read from the video settings.
    machine::init_video();
    init_window_system();
}

// Resets the display only; the window records and their text stay.
void close_windows() {
    const machine::VideoSettings& settings = machine::video_settings();
    // A scroll by 0 lines makes the BIOS clear the whole area, here with attribute 7.
    machine::bios_scroll_up(0, 0x07, 0, 0, bottom_row, rightmost_column);
    if (settings.display_type == 4 || settings.display_type == 5) {
        machine::restore_video_state();
    } else if (settings.display_type == 3) {
        for (int i = 0; i < static_cast<int>(standard_ega_registers.size()); ++i) {
            // The table starts at register 1, so index 5 sets register 6 to 20 and register 0 is
            // left alone.
            machine::bios_set_palette_register(i + 1, standard_ega_registers[i]);
        }
    }
    machine::bios_set_cursor_shape(settings.startup_cursor_shape);
    machine::bios_set_cursor_position(0, 0);
}

}  // namespace tarvo::player
