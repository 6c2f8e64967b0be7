#pragma once
// Reading directive arguments: the scanner of the lesson library and the
// coordinate form.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/directive_arguments.h"
#include "lesson/directive_syntax.h"
#include "lesson/script_lines.h"  // equals_ignoring_case

namespace tarvo::player {

// A coordinate argument: empty (keep the start), `+n`, `-n`, a number, or a
// word (a position mark name).
struct CoordinateToken {
    enum class Form { empty, plus, minus, number, word } form = Form::empty;
    int amount = 0;
};
CoordinateToken read_coordinate(std::string_view token);

}  // namespace tarvo::player
