#pragma once
// The screen of either edition with the general edition's string file, for
// the display set-up, the colour menu and the font loading.

#include "common/machine/bios_video.h"
#include "common/machine/font_loader.h"
#include "player/display/colour_settings.h"
#include "player/display/cyrillic_font.h"
#include "player/menus/string_file.h"
#include "tests/harness/screen_fixture.h"
#include "tests/harness/shipped_strings.h"

namespace tarvo::testing {

class DisplayFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(load_shipped_strings());
    }
    void TearDown() override {
        player::reset_cyrillic_font();
        machine::reset_font_loader();
        ScreenFixture::TearDown();
    }

    // The screen started on `display_type` and the display set up with the
    // settings file `settings` (none when empty).
    void set_up(player::Edition edition, int display_type, const std::string& settings = "") {
        if (!settings.empty()) write_dos_text("tarvo.ini", settings);
        start_screen(edition, display_type);
        player::set_up_display();
    }

    static std::uint8_t entry(int i) { return player::palette_table()[i]; }
    static std::uint8_t register_value(int i) { return machine::bios_palette_register(i); }
};

}  // namespace tarvo::testing
