/*
 * Drives the loading of the Russian edition's screen font on the simulated machine and checks what
 * the screen shows and which panic message is left. The first tests call load_cyrillic_font
 * directly on a chosen display type; the later ones go through start_session, whose first pass
 * loads the font and whose later passes only activate it. Both read the outcome from the machine's
 * video state, where a null font pointer means the built-in font. The loader, its font directory
 * and the "loaded" flag outlive a single call, so the order of resets, set-up and loading matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "lesson/panic.h"
#include "player/base/session.h"
#include "player/display/cyrillic_font.h"
#include "player/session/session.h"
#include "tests/player/display/display_fixture.h"

namespace tarvo::testing {
namespace {

using player::Edition;

class CyrillicFontLoadingTest : public DisplayFixture {
protected:
    static bool font_shown() { return machine::the_machine().video.font != nullptr; }
    // Needs a loaded font: the pointer is null while the built-in font shows, so check
    // font_shown() before adding a call.
    static std::string glyph_shown(std::uint8_t byte) {
        return machine::the_machine().video.font->glyph_text[byte];
    }
    // A font directory of the lab's own.
    void use_lab_fonts() { machine::set_font_directory(host_path("fonts").string()); }
};

TEST_F(CyrillicFontLoadingTest, TheShippedFontIsLoadedAndShown) {
    for (int type : {2, 3, 4, 5}) {
        start_screen(Edition::russian, type);
        // Resets the loader for each type, so that no type leans on what the one before it loaded.
        machine::reset_font_loader();
        EXPECT_EQ(player::cyrillic_font_file(), type >= 4 ? "cyrillic.vga" : "cyrillic.ega");
        EXPECT_TRUE(player::load_cyrillic_font(player::cyrillic_font_file())) << type;
        EXPECT_EQ(panics(), 0) << type;
        ASSERT_TRUE(font_shown()) << type;
        EXPECT_EQ(glyph_shown(0x80), "А");
        EXPECT_EQ(glyph_shown(0xB3), "│");
    }
}

struct FailureCase {
    const char* name;
    int display_type;
    bool loader_installed;
    const char* font_text;  // written as the lab's font file; none: no file
    bool activation_refused;
    const char* message;
};

TEST_F(CyrillicFontLoadingTest, EachFailureHasItsMessageAndLeavesTheBuiltInFont) {
    // The file name in LB4 follows the display type: type 5 asks for cyrillic.vga, type 3 for
    // cyrillic.ega. A file that is there but is no font gives the same message as a missing one.
    const FailureCase cases[] = {
        {"monochrome adapter", 0, true, nullptr, false,
         "LB2: This version of TARVO requires an Enhanced Graphics Adapter"},
        {"CGA", 1, true, nullptr, false,
         "LB2: This version of TARVO requires an Enhanced Graphics Adapter"},
        {"no loader", 5, false, nullptr, false, "LB3: Loadfont is not installed"},
        {"no font file", 5, true, nullptr, false, "LB4: TARVO cannot find font file cyrillic.vga"},
        {"not a font file", 3, true, "MZ\x90\x01", false,
         "LB4: TARVO cannot find font file cyrillic.ega"},
        {"activation refused", 4, true, nullptr, true, "LB6: TARVO cannot use the right font"},
    };
    for (const FailureCase& c : cases) {
        start_screen(Edition::russian, c.display_type);
        machine::reset_font_loader();
        machine::set_font_loader_installed(c.loader_installed);
        machine::set_font_activation_refused(c.activation_refused);
        // Empties the directory between rows, or a font file written for one row would still be
        // found by the next.
        std::filesystem::remove_all(host_path("fonts"));
        make_directory("fonts");
        // Activation comes after a successful load, so this row needs the real font files; with
        // the lab's empty directory it would stop at LB4 and never reach LB6.
        if (c.activation_refused) {
            machine::set_font_directory(TARVO_SOURCE_DIR "/player");
        } else {
            use_lab_fonts();
        }
        if (c.font_text) write_file("fonts/" + player::cyrillic_font_file(), c.font_text);
        dismiss_panic_screen();
        EXPECT_FALSE(player::load_cyrillic_font(player::cyrillic_font_file())) << c.name;
        EXPECT_EQ(player::last_panic_message(), c.message) << c.name;
        EXPECT_FALSE(font_shown()) << c.name;
    }
}

TEST_F(CyrillicFontLoadingTest, ALaboratoryCanPutItsOwnFontInPlace) {
    start_screen(Edition::russian, 5);
    make_directory("fonts");
    std::string text = "TARVO screen font\n";
    for (int byte = 0; byte < 256; ++byte) {
        char line[16];
        // Each line pairs a byte with a code point, as in "80 U+0416" and "41 U+2591". A line
        // takes 10 characters and the terminator, so 16 are enough.
        std::snprintf(line, sizeof line, "%02X U+%04X\n", byte, byte == 0x80 ? 0x0416 : 0x2591);
        text += line;
    }
    write_file("fonts/cyrillic.vga", text);
    use_lab_fonts();
    EXPECT_TRUE(player::load_cyrillic_font("cyrillic.vga"));
    EXPECT_EQ(glyph_shown(0x80), "Ж");
    EXPECT_EQ(glyph_shown(0x41), "░");
    // A name with a directory part never leaves the font directory.
    dismiss_panic_screen();
    // The path leads back to the very file that has just loaded, so a missing file cannot be the
    // reason for the refusal.
    EXPECT_FALSE(player::load_cyrillic_font("../fonts/cyrillic.vga"));
}

TEST_F(CyrillicFontLoadingTest, TheFirstPassLoadsTheFontAndLaterPassesOnlyActivateIt) {
    player::set_current_edition(Edition::russian);
    make_directory("fonts");
    // A copy, because the test deletes the file further down and must not touch the source tree.
    std::filesystem::copy_file(TARVO_SOURCE_DIR "/player/cyrillic.vga",
                               host_path("fonts/cyrillic.vga"));
    use_lab_fonts();
    player::Session session{.single_lesson_mode = true};
    player::start_session(session);
    EXPECT_EQ(panics(), 0);
    ASSERT_TRUE(font_shown());
    EXPECT_TRUE(player::cyrillic_font_loaded());

    // A video mode set (as a program run from a lesson may make) brings the
    // built-in font back; the file is gone, so a second load would fail.
    machine::bios_set_video_mode(3);
    EXPECT_FALSE(font_shown());
    std::filesystem::remove(host_path("fonts/cyrillic.vga"));
    player::start_session(session);
    EXPECT_EQ(panics(), 0);
    ASSERT_TRUE(font_shown());
    EXPECT_EQ(glyph_shown(0x98), "а");
}

TEST_F(CyrillicFontLoadingTest, WithoutTheLoaderTheEditionGoesOnWithTheBuiltInFont) {
    player::set_current_edition(Edition::russian);
    machine::set_font_loader_installed(false);
    player::Session session{.single_lesson_mode = true};
    dismiss_panic_screen();
    player::start_session(session);
    EXPECT_EQ(player::last_panic_message(), "LB3: Loadfont is not installed");
    EXPECT_FALSE(player::cyrillic_font_loaded());
    // Later passes ask nothing of a loader that never loaded the font.
    machine::set_font_loader_installed(true);
    // The loader is there now, but cyrillic_font_loaded() is still false, so this pass neither
    // loads nor activates. The count of 1 below is the first pass's panic alone.
    player::start_session(session);
    EXPECT_FALSE(font_shown());
    EXPECT_EQ(panics(), 1);
}

TEST_F(CyrillicFontLoadingTest, TheGeneralEditionLoadsNoFont) {
    player::Session session{.single_lesson_mode = true};
    player::start_session(session);
    EXPECT_FALSE(font_shown());
    EXPECT_EQ(panics(), 0);
}

}  // namespace
}  // namespace tarvo::testing
