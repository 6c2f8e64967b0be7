/*
 * Cuts a directive's text into tokens and reads tokens as window names, numbers or coordinates.
 * next_arg and remaining_args share one scan position in the directive state, so the order of
 * calls decides which argument each gets. That position is a view, so the text behind it must
 * outlive the scan.
 */
#include "player/directives/arguments.h"

#include <array>

#include "player/directives/directive_state.h"

namespace tarvo::player {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ends_token(char c) {
    return c == '\0' || c == '>' || is_separator(c);
}

// The names of the author windows 0 to 12 other than F1..F10.
struct NamedWindow {
    std::string_view name;
    int index;
};
constexpr std::array<NamedWindow, 5> window_names = {{
    {"dir", 0},
    {"directions", 0},
    {"t", 12},
    {"text", 12},
    {"d", 11},
}};

constexpr int highest_window_index = 12;

}  // namespace

std::string next_arg(std::optional<std::string_view> position) {
    std::string_view& rest = directive_state().arguments.rest;
    if (position) rest = *position;

    std::size_t at = 0;
    while (at < rest.size() && is_blank(rest[at])) ++at;

    std::string token;
    while (at < rest.size() && !ends_token(rest[at])) {
        if (token.size() < max_token_length) token += rest[at];
        ++at;
    }
    // Steps over one separator but never over `>` or NUL, so a finished scan stays where it is.
    // From `a,,b` three calls give `a`, an empty token and `b`.
    if (at < rest.size() && rest[at] != '>' && rest[at] != '\0') ++at;
    rest.remove_prefix(at);
    return token;
}

std::vector<std::string> remaining_args() {
    std::vector<std::string> tokens;
    // A reference, because each next_arg call moves the shared position and at_end must see that.
    // Every pass consumes at least one character, so the loop ends. A final separator adds no
    // token: `a,>` gives just `a`.
    const std::string_view& rest = directive_state().arguments.rest;
    auto at_end = [&] {
        std::size_t at = 0;
        while (at < rest.size() && is_blank(rest[at])) ++at;
        return at == rest.size() || rest[at] == '>' || rest[at] == '\0';
    };
    while (!at_end()) tokens.push_back(next_arg());
    return tokens;
}

int parse_window_name(std::string_view token) {
    std::size_t start = 0;
    while (start < token.size() && is_blank(token[start])) ++start;
    token.remove_prefix(start);
    if (token.empty() || token.front() == '>') return -1;

    for (const NamedWindow& named : window_names) {
        if (equals_ignoring_case(token, named.name)) return named.index;
    }
    if (token.size() >= 2 && lower(token[0]) == 'f' && is_digit(token[1])) {
        // Reading stops at the first non-digit, so `f3x` gives 3; `f13` fails the range check and
        // gives -1.
        int number = leading_number(token.substr(1));
        return number <= highest_window_index ? number : -1;
    }
    return -1;
}

bool names_question_window(std::string_view token) {
    return equals_ignoring_case(token, "q") || equals_ignoring_case(token, "question");
}

int leading_number(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        if (!is_digit(c)) break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the value never passes 327679 and int cannot overflow:
        // `40000` returns 32767 at its fifth digit.
        if (value > 32767) return 32767;
    }
    return value;
}

std::string to_lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = lower(c);
    return lowered;
}

// The sign is kept in the form only, so `-3` gives minus with the amount 3. A sign without digits
// has the amount 0.
CoordinateToken read_coordinate(std::string_view token) {
    using Form = CoordinateToken::Form;
    if (token.empty()) return {Form::empty, 0};
    if (token[0] == '+') return {Form::plus, leading_number(token.substr(1))};
    if (token[0] == '-') return {Form::minus, leading_number(token.substr(1))};
    if (is_digit(token[0])) return {Form::number, leading_number(token)};
    return {Form::word, 0};
}

}  // namespace tarvo::player
