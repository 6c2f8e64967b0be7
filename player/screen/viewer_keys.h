#pragma once
// Keys as the viewers read them: DOS console input without echo, an
// extended key arriving as 0 and then its scan code.

#include "common/machine/services.h"

namespace tarvo::player::screen_internal {

struct ViewerKey {
    bool extended = false;
    int code = 0;  // the character, or the scan code of an extended key
};

inline ViewerKey read_viewer_key() {
    int character = machine::read_key_raw();
    if (character != 0) return {false, character};
    return {true, machine::read_key_raw()};
}

// The scrolling keys of both viewers: the grey keys by scan code, and the
// digits of the keypad with NumLock on (or of the top row) standing for them.
enum class ScrollKey { none, home, up, page_up, end, down, page_down };

inline ScrollKey scroll_key_of(const ViewerKey& key) {
    struct Binding {
        int scan_code;
        char digit;
        ScrollKey action;
    };
    static constexpr Binding bindings[] = {
        {71, '7', ScrollKey::home}, {72, '8', ScrollKey::up},   {73, '9', ScrollKey::page_up},
        {79, '1', ScrollKey::end},  {80, '2', ScrollKey::down}, {81, '3', ScrollKey::page_down},
    };
    for (const Binding& binding : bindings) {
        if (key.extended ? key.code == binding.scan_code : key.code == binding.digit) {
            return binding.action;
        }
    }
    return ScrollKey::none;
}

}  // namespace tarvo::player::screen_internal
