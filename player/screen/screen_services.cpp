#include "player/screen/screen_services.h"

#include <utility>

namespace tarvo::player {

namespace {

ScreenServices default_services() {
    ScreenServices services;
    services.has_deferred_text = [](const WindowRecord&) { return false; };
    services.replay_deferred_text = [](WindowRecord&) {};
    services.take_d_window_fixed_row = [] { return false; };
    services.help_window_scrolls = [](int) { return true; };
    return services;
}

ScreenServices& installed() {
    static ScreenServices services = default_services();
    return services;
}

}  // namespace

void install_screen_services(ScreenServices services) {
    ScreenServices merged = default_services();
    if (services.has_deferred_text)
        merged.has_deferred_text = std::move(services.has_deferred_text);
    if (services.replay_deferred_text) {
        merged.replay_deferred_text = std::move(services.replay_deferred_text);
    }
    if (services.take_d_window_fixed_row) {
        merged.take_d_window_fixed_row = std::move(services.take_d_window_fixed_row);
    }
    if (services.help_window_scrolls) {
        merged.help_window_scrolls = std::move(services.help_window_scrolls);
    }
    if (services.screen_string) merged.screen_string = std::move(services.screen_string);
    installed() = std::move(merged);
}

void reset_screen_services() {
    installed() = default_services();
}

const ScreenServices& screen_services() {
    return installed();
}

}  // namespace tarvo::player
