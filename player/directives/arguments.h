#pragma once
// Reading directive arguments. Arguments follow the keyword, separated by
// blanks, commas, semicolons or colons; `>` ends the directive.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/directive_syntax.h"
#include "lesson/script_lines.h"  // equals_ignoring_case

namespace tarvo::player {

// The next argument token (possibly empty). With a position the scan
// restarts there; the first call on a directive's keyword returns the
// keyword itself. Blanks before a token are skipped, never past `>`; exactly
// one separator after it is consumed, so `,,` or ` ,` gives an empty token
// and two blanks do not. At `>` or the end every call returns an empty token.
std::string next_arg(std::optional<std::string_view> position = std::nullopt);

// Every token from the scan's place to the directive's `>` (or the end),
// empty ones included.
std::vector<std::string> remaining_args();

// A coordinate argument: empty (keep the start), `+n`, `-n`, a number, or a
// word (a position mark name).
struct CoordinateToken {
    enum class Form { empty, plus, minus, number, word } form = Form::empty;
    int amount = 0;
};
CoordinateToken read_coordinate(std::string_view token);

}  // namespace tarvo::player
