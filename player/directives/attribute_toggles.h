#pragma once
// The four attribute toggles: bold, underline, reverse and blinking, set by
// the directives BO, UL/UN, RE/RV, FL and by the attribute codes 2, 23, 30
// and 28. Switching one off restores the normal attribute, not the one
// before it.

#include <optional>

namespace tarvo::player {

struct WindowRecord;

enum class AttributeToggle { bold, underline, reverse, blink };

// The toggle an attribute code stands for, or none.
std::optional<AttributeToggle> toggle_for_code(unsigned char c);

void flip_attribute(WindowRecord* window, AttributeToggle toggle);

}  // namespace tarvo::player
