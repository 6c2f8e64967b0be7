/*
 * Keeps the four text toggles as flags in the shared directive state and turns each change of a
 * flag into a new attribute for the window. An attribute code is looked up in the table, a
 * directive names its toggle outright, and both lead to the same row and flag. The handlers read
 * no arguments and report handled even without a current window.
 */
#include "player/directives/attribute_toggles.h"

#include <array>

#include "common/machine/services.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/directive_state.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

constexpr std::uint8_t blink_bit = 0x80;

std::uint8_t colour(machine::Attribute which) {
    return machine::video_settings().attribute(which);
}

// Each toggle's attribute code, its flag and the colour it switches on
// (blinking sets a bit instead), in the order of AttributeToggle.
struct ToggleRow {
    unsigned char code;
    bool OutputState::*flag;
    machine::Attribute on;
};

// The blink row's colour is only a filler, since flip_attribute branches on blink before it would
// read it.
constexpr std::array<ToggleRow, 4> toggle_rows = {{
    {2, &OutputState::bold, machine::Attribute::bold_text},
    {23, &OutputState::underline, machine::Attribute::underline_text},
    {30, &OutputState::reverse, machine::Attribute::reverse_text},
    {28, &OutputState::blink, machine::Attribute::normal_text},
}};

}  // namespace

std::optional<AttributeToggle> toggle_for_code(unsigned char c) {
    for (std::size_t index = 0; index < toggle_rows.size(); ++index) {
        if (toggle_rows[index].code == c) return static_cast<AttributeToggle>(index);
    }
    return std::nullopt;
}

void flip_attribute(WindowRecord* window, AttributeToggle toggle) {
    const ToggleRow& row = toggle_rows[static_cast<int>(toggle)];
    bool& flag = directive_state().output.*row.flag;
    // The flag changes even without a window, so the switch is remembered although no attribute is
    // set.
    flag = !flag;
    if (!window) return;
    if (toggle == AttributeToggle::blink) {
        std::uint8_t attribute = window->attribute;
        // Only the top bit moves, so the colours stay: 0x1F becomes 0x9F and back.
        set_attribute(window, flag ? attribute | blink_bit : attribute & ~blink_bit);
    } else {
        // The whole attribute is replaced: with bold on, switching underline on and off again
        // leaves plain text, while the bold flag stays set.
        set_attribute(window, colour(flag ? row.on : window->plain_text));
    }
}

DirectiveResult handle_bo(WindowRecord*& current, ArgumentScanner&) {
    flip_attribute(current, AttributeToggle::bold);
    return DirectiveResult::handled;
}

DirectiveResult handle_ul(WindowRecord*& current, ArgumentScanner&) {
    flip_attribute(current, AttributeToggle::underline);
    return DirectiveResult::handled;
}

DirectiveResult handle_re(WindowRecord*& current, ArgumentScanner&) {
    flip_attribute(current, AttributeToggle::reverse);
    return DirectiveResult::handled;
}

DirectiveResult handle_fl(WindowRecord*& current, ArgumentScanner&) {
    flip_attribute(current, AttributeToggle::blink);
    return DirectiveResult::handled;
}

}  // namespace tarvo::player
