#pragma once
// The screen width of marked-up text: how many columns it takes on one line
// when written with put_text into a window. Centring (CE) and the lesson
// title use it.

#include <string_view>

namespace tarvo::player {

struct WindowRecord;

int text_width(const WindowRecord* window, std::string_view text);

}  // namespace tarvo::player
