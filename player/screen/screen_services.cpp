/*
 * Keeps the one set of callbacks through which the screen code asks other modules for answers. The
 * set starts with a default for each service, and installing replaces only those given, so none is
 * left empty by it.
 */
#include "player/screen/screen_services.h"

#include <utility>

namespace tarvo::player {

namespace {

ScreenServices default_services() {
    ScreenServices services;
    services.take_d_window_fixed_row = [] { return false; };
    services.help_window_scrolls = [](int) { return true; };
    services.screen_string = [](UiText name) { return std::string(ui_text_built_in(name)); };
    return services;
}

ScreenServices& installed() {
    // Built at the first call, so a module may install services during its own static
    // initialisation.
    static ScreenServices services = default_services();
    return services;
}

// A service given replaces the one installed; an empty one keeps it.
template <typename Service>
void take_if_given(Service& installed_service, Service& given) {
    if (given) installed_service = std::move(given);
}

}  // namespace

void install_screen_services(ScreenServices services) {
    ScreenServices& current = installed();
    take_if_given(current.take_d_window_fixed_row, services.take_d_window_fixed_row);
    take_if_given(current.help_window_scrolls, services.help_window_scrolls);
    take_if_given(current.screen_string, services.screen_string);
}

void reset_screen_services() {
    // Assigns into the same object, so a reference from screen_services() stays valid and sees the
    // defaults.
    installed() = default_services();
}

const ScreenServices& screen_services() {
    return installed();
}

}  // namespace tarvo::player
