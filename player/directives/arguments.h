#pragma once
// Reading directive arguments: the scanner of the lesson library, the
// tests' kept scan and the coordinate form.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/directive_arguments.h"
#include "lesson/directive_syntax.h"
#include "lesson/script_lines.h"  // equals_ignoring_case

namespace tarvo::player {

// The same reading over one scan kept between calls (the tests' form).
std::string next_arg(std::optional<std::string_view> position = std::nullopt);
std::vector<std::string> remaining_args();

// A coordinate argument: empty (keep the start), `+n`, `-n`, a number, or a
// word (a position mark name).
struct CoordinateToken {
    enum class Form { empty, plus, minus, number, word } form = Form::empty;
    int amount = 0;
};
CoordinateToken read_coordinate(std::string_view token);

}  // namespace tarvo::player
