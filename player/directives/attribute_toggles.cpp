#include "player/directives/attribute_toggles.h"

#include <array>

#include "common/machine/services.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/directive_state.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

constexpr unsigned char bold_code = 2;
constexpr unsigned char underline_code = 23;
constexpr unsigned char reverse_code = 30;
constexpr unsigned char blink_code = 28;
constexpr std::uint8_t blink_bit = 0x80;

std::uint8_t colour(machine::Attribute which) {
    return machine::video_settings().attribute(which);
}

// Each toggle's flag and the colour it switches on (blinking sets a bit instead).
struct ToggleRow {
    bool OutputState::*flag;
    machine::Attribute on;
};

constexpr std::array<ToggleRow, 4> toggle_rows = {{
    {&OutputState::bold, machine::Attribute::bold_text},
    {&OutputState::underline, machine::Attribute::underline_text},
    {&OutputState::reverse, machine::Attribute::reverse_text},
    {&OutputState::blink, machine::Attribute::normal_text},
}};

}  // namespace

bool is_attribute_code(unsigned char c) {
    return c == bold_code || c == underline_code || c == reverse_code || c == blink_code;
}

AttributeToggle toggle_for_code(unsigned char c) {
    switch (c) {
        case bold_code:
            return AttributeToggle::bold;
        case underline_code:
            return AttributeToggle::underline;
        case reverse_code:
            return AttributeToggle::reverse;
        default:
            return AttributeToggle::blink;
    }
}

void flip_attribute(WindowRecord* window, AttributeToggle toggle) {
    const ToggleRow& row = toggle_rows[static_cast<int>(toggle)];
    bool& flag = directive_state().output.*row.flag;
    flag = !flag;
    if (!window) return;
    if (toggle == AttributeToggle::blink) {
        std::uint8_t attribute = window->attribute;
        set_attribute(window, flag ? attribute | blink_bit : attribute & ~blink_bit);
    } else {
        set_attribute(window, colour(flag ? row.on : machine::Attribute::normal_text));
    }
}

DirectiveResult handle_bo(WindowRecord*& current, std::string_view) {
    flip_attribute(current, AttributeToggle::bold);
    return DirectiveResult::Handled;
}

DirectiveResult handle_ul(WindowRecord*& current, std::string_view) {
    flip_attribute(current, AttributeToggle::underline);
    return DirectiveResult::Handled;
}

DirectiveResult handle_re(WindowRecord*& current, std::string_view) {
    flip_attribute(current, AttributeToggle::reverse);
    return DirectiveResult::Handled;
}

DirectiveResult handle_fl(WindowRecord*& current, std::string_view) {
    flip_attribute(current, AttributeToggle::blink);
    return DirectiveResult::Handled;
}

}  // namespace tarvo::player
