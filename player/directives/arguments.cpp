#include "player/directives/arguments.h"

#include "player/directives/directive_state.h"

namespace tarvo::player {

std::string next_arg(std::optional<std::string_view> position) {
    std::string_view& rest = directive_state().arguments.rest;
    if (position) rest = *position;
    return next_argument_token(rest);
}

std::vector<std::string> remaining_args() {
    return remaining_argument_tokens(directive_state().arguments.rest);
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
