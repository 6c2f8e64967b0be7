#pragma once
// The player's screen code on the test machine, in either edition: video
// and window system started afresh, the panic screen prepared, and every
// window, pool and service reset when the test ends.

#include <ostream>
#include <string>

#include "common/machine/services.h"
#include "lesson/edition.h"
#include "player/screen/window_record.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::player {
// Names the edition in the messages of parameterised tests.
inline void PrintTo(Edition edition, std::ostream* out) {
    *out << (edition == Edition::russian ? "Russian edition" : "general edition");
}
}  // namespace tarvo::player

namespace tarvo::testing {

class ScreenFixture : public LabFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the screen again in `edition` on a display of `display_type`.
    void start_screen(player::Edition edition, int display_type = 5, bool with_panic_screen = true);

    // Scripts the Esc that dismisses one panic screen. The panic screen
    // discards keys typed before it appears, so the Esc comes a moment later.
    void dismiss_panic_screen() {
        wait_ms(1);
        type_keys({machine::keys::escape});
    }

    // Panic screens shown since the screen was started.
    int panics() const;

    // The characters of a window's stored line `line` (its cells' low bytes).
    static std::string line_text(player::WindowRecord* window, int line);
    // The attribute of cell `col` of a stored line.
    static std::uint8_t line_attribute(player::WindowRecord* window, int line, int col);
    // Whether the line has cells of its own.
    static bool line_has_cells(player::WindowRecord* window, int line);

    // The lines "<prefix>0" .. "<prefix>(count-1)", joined by line feeds
    // with none after the last.
    static std::string numbered_lines(int count, const std::string& prefix);

    // A rectangle of video memory as UTF-8 rows joined by "\n", blanks kept.
    static std::string region(int top, int left, int height, int width);
    // The same rectangle of what the screen last showed before the program
    // waited for a key (so the screen while a viewer or the panic screen waited).
    std::string presented_region(int top, int left, int height, int width) const;
    std::uint8_t presented_attribute(int row, int col) const;
    static std::uint8_t attribute_at(int row, int col);

    // Colours of the display in use.
    static std::uint8_t colour(machine::Attribute which) {
        return machine::video_settings().attribute(which);
    }

private:
    int panics_at_start_ = 0;
};

// A screen fixture (ScreenFixture or one built on it) with the screen started
// in the edition its parameterised test is given.
template <class Fixture>
class InEachEdition : public Fixture, public ::testing::WithParamInterface<player::Edition> {
protected:
    void SetUp() override {
        Fixture::SetUp();
        this->start_screen(GetParam());
    }
};

// Both editions, for INSTANTIATE_TEST_SUITE_P, and their cases' names.
inline auto both_editions() {
    return ::testing::Values(player::Edition::general, player::Edition::russian);
}
inline std::string edition_name(const ::testing::TestParamInfo<player::Edition>& info) {
    return info.param == player::Edition::russian ? "Russian" : "General";
}

}  // namespace tarvo::testing
