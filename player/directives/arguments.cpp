/*
 * Sorts a coordinate argument by its first character; a sign is cut off before the number is read,
 * so "-5" gives minus and 5, not -5.
 */
#include "player/directives/arguments.h"

namespace tarvo::player {

CoordinateToken read_coordinate(std::string_view token) {
    using Form = CoordinateToken::Form;
    if (token.empty()) return {Form::empty, 0};
    if (token[0] == '+') return {Form::plus, leading_number(token.substr(1))};
    if (token[0] == '-') return {Form::minus, leading_number(token.substr(1))};
    if (is_digit(token[0])) return {Form::number, leading_number(token)};
    return {Form::word, 0};
}

}  // namespace tarvo::player
