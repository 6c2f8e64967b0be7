#pragma once
// Reading directive arguments. Arguments follow the keyword, separated by
// blanks, commas, semicolons or colons; `>` ends the directive.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/script_lines.h"  // equals_ignoring_case

namespace tarvo::player {

// The longest argument token; longer ones are cut to this many characters
// (the rest of the token is skipped, so the next token is the next argument).
inline constexpr std::size_t max_token_length = 79;

inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
inline bool is_separator(char c) {
    return is_blank(c) || c == ',' || c == ';' || c == ':';
}
inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Where the keyword of the directive whose `<` stands at `open` begins:
// blanks after the `<` are skipped.
inline std::size_t keyword_start(std::string_view text, std::size_t open) {
    std::size_t at = open + 1;
    while (at < text.size() && is_blank(text[at])) ++at;
    return at;
}

// The next argument token (possibly empty). With a position the scan
// restarts there; the first call on a directive's keyword returns the
// keyword itself. Blanks before a token are skipped, never past `>`; exactly
// one separator after it is consumed, so `,,` or ` ,` gives an empty token
// and two blanks do not. At `>` or the end every call returns an empty token.
std::string next_arg(std::optional<std::string_view> position = std::nullopt);

// Every token from the scan's place to the directive's `>` (or the end),
// empty ones included.
std::vector<std::string> remaining_args();

// The author-window index a name gives: `dir` or `directions` 0, `f1` to
// `f10` 1 to 10, `d` 11, `t` or `text` 12, case-insensitive; -1 for anything
// else, `f` with a number above 12 included.
int parse_window_name(std::string_view token);

// True for `q` or `question` (case-insensitive).
bool names_question_window(std::string_view token);

// A leading decimal number, as the C library's atoi reads one but saturated
// at 32767, so no argument can overflow a 16-bit field.
int leading_number(std::string_view digits);

std::string to_lower(std::string_view text);

// A coordinate argument: empty (keep the start), `+n`, `-n`, a number, or a
// word (a position mark name).
struct CoordinateToken {
    enum class Form { empty, plus, minus, number, word } form = Form::empty;
    int amount = 0;
};
CoordinateToken read_coordinate(std::string_view token);

}  // namespace tarvo::player
