#include "player/directives/arguments.h"

#include "player/directives/directive_state.h"

namespace tarvo::player {

namespace {

bool ends_token(char c) {
    return c == '\0' || c == '>' || is_separator(c);
}

// The next token of `rest`, which moves past it.
std::string next_token(std::string_view& rest) {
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

bool at_end(std::string_view rest) {
    std::size_t at = 0;
    while (at < rest.size() && is_blank(rest[at])) ++at;
    return at == rest.size() || rest[at] == '>' || rest[at] == '\0';
}

std::vector<std::string> remaining_tokens(std::string_view& rest) {
    std::vector<std::string> tokens;
    while (!at_end(rest)) tokens.push_back(next_token(rest));
    return tokens;
}

}  // namespace

std::string ArgumentScanner::next(std::optional<std::string_view> position) {
    if (position) rest_ = *position;
    return next_token(rest_);
}

std::vector<std::string> ArgumentScanner::remaining() {
    return remaining_tokens(rest_);
}

std::string next_arg(std::optional<std::string_view> position) {
    std::string_view& rest = directive_state().arguments.rest;
    if (position) rest = *position;
    return next_token(rest);
}

std::vector<std::string> remaining_args() {
    return remaining_tokens(directive_state().arguments.rest);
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
