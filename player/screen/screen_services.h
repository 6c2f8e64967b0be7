#pragma once
// What the window manager asks of the modules above it. Each service has a
// default that answers as if that module had nothing to add, so the screen
// works on its own and in tests.

#include <functional>
#include <string>

#include "player/base/ui_text.h"
#include "player/screen/window_record.h"

namespace tarvo::player {

struct ScreenServices {
    // The D-window fixed-row flag of the D directive: answers it and clears it.
    std::function<bool()> take_d_window_fixed_row;
    // Whether the student may scroll help window F`function_key` (1 to 10).
    std::function<bool(int function_key)> help_window_scrolls;
    // The screen text `name` as this edition shows it; by default the
    // built-in text, for a screen used before any string file is read.
    std::function<std::string(UiText name)> screen_string;
};

// Installs the services given; members left empty keep what is installed
// (the defaults, until some module installs its own).
void install_screen_services(ScreenServices services);
// Back to the defaults.
void reset_screen_services();
const ScreenServices& screen_services();

}  // namespace tarvo::player
