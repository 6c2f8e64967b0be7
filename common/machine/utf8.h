#pragma once
// UTF-8, the encoding the terminal speaks in both directions.

#include <cstdint>
#include <string>

namespace tarvo::machine {

void append_utf8(std::string& out, char32_t character);

}  // namespace tarvo::machine
