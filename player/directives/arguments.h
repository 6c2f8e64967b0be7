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

// The argument reading of one directive, given to its handler: the scan's
// place is the handler's own, so nothing carries from one directive to the
// next.
class ArgumentScanner {
public:
    // Over `text`, from the directive's keyword to the end of the text written.
    explicit ArgumentScanner(std::string_view text) : text_(text), rest_(text) {}

    std::string_view text() const { return text_; }

    // The next argument token (possibly empty). With a position the scan
    // restarts there; the first call on the keyword returns the keyword
    // itself. Blanks before a token are skipped, never past `>`; exactly one
    // separator after it is consumed, so `,,` or ` ,` gives an empty token
    // and two blanks do not. At `>` or the end every call returns an empty
    // token.
    std::string next(std::optional<std::string_view> position = std::nullopt);
    // The keyword itself, the scan restarted there.
    std::string first() { return next(text_); }

    // Every token from the scan's place to the directive's `>` (or the end),
    // empty ones included.
    std::vector<std::string> remaining();

private:
    std::string_view text_;
    std::string_view rest_;
};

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
