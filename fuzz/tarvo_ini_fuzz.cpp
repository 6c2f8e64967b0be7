// The colour settings file on any bytes, read by the display set-up on a
// CGA, an EGA and a VGA display in either edition. The first byte chooses
// the display (its value modulo 3) and the edition (its bit 2); the rest is
// tarvo.ini in the current directory.
#include <array>

#include "common/machine/bios_video.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "fuzz/support/player_state.h"
#include "lesson/edition.h"
#include "player/display/colour_settings.h"
#include "player/screen/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    constexpr std::array<int, 3> colour_displays = {1, 3, 5};
    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh(colour_displays[switches % colour_displays.size()]);
    fuzz::begin_player_input();
    player::set_current_edition((switches & 4) ? player::Edition::russian
                                               : player::Edition::general);
    lab.write_file("TARVO.INI", input.rest());
    player::start_screen();
    player::set_up_display();
    for (int i = 0; i < 16; ++i) (void)machine::bios_palette_register(i);
    fuzz::end_player_input();
    return 0;
}
