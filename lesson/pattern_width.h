#pragma once
// The screen width of the widest answer a pattern accepts; it sizes the answer
// field under LEN and the fields of the FILL and COR directives.

#include <cstdint>
#include <string_view>

namespace tarvo::player {

// Counts the pattern up to its first NUL, at most its first 255 characters.
// Every alternative of a level counts, however many there are.
std::uint16_t pattern_width(std::string_view pattern);

}  // namespace tarvo::player
