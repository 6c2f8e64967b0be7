#include "player/directives/arguments.h"

#include "player/directives/directive_state.h"

namespace tarvo::player {

namespace {

bool ends_token(char c) {
    return c == '\0' || c == '>' || is_separator(c);
}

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
    if (at < rest.size() && rest[at] != '>' && rest[at] != '\0') ++at;
    rest.remove_prefix(at);
    return token;
}

std::vector<std::string> remaining_args() {
    std::vector<std::string> tokens;
    const std::string_view& rest = directive_state().arguments.rest;
    auto at_end = [&] {
        std::size_t at = 0;
        while (at < rest.size() && is_blank(rest[at])) ++at;
        return at == rest.size() || rest[at] == '>' || rest[at] == '\0';
    };
    while (!at_end()) tokens.push_back(next_arg());
    return tokens;
}

CoordinateToken read_coordinate(std::string_view token) {
    using Form = CoordinateToken::Form;
    if (token.empty()) return {Form::empty, 0};
    if (token[0] == '+') return {Form::plus, leading_number(token.substr(1))};
    if (token[0] == '-') return {Form::minus, leading_number(token.substr(1))};
    if (is_digit(token[0])) return {Form::number, leading_number(token)};
    return {Form::word, 0};
}

}  // namespace tarvo::player
