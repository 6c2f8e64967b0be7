/*
 * Cuts directive arguments into tokens by moving the caller's view forward, so successive calls
 * continue where the last one stopped.
 */
#include "lesson/directive_arguments.h"

#include "lesson/directive_syntax.h"

namespace tarvo::player {

namespace {

bool ends_token(char c) {
    return c == '\0' || c == '>' || is_separator(c);
}

bool at_end(std::string_view rest) {
    std::size_t at = 0;
    while (at < rest.size() && is_blank(rest[at])) ++at;
    return at == rest.size() || rest[at] == '>' || rest[at] == '\0';
}

}  // namespace

std::string next_argument_token(std::string_view& rest) {
    std::size_t at = 0;
    while (at < rest.size() && is_blank(rest[at])) ++at;

    std::string token;
    while (at < rest.size() && !ends_token(rest[at])) {
        // Characters over the limit are dropped but still stepped over, so they do not turn up as
        // the next token.
        if (token.size() < max_token_length) token += rest[at];
        ++at;
    }
    // The end mark stays in the view, so later calls keep returning empty tokens.
    if (at < rest.size() && rest[at] != '>' && rest[at] != '\0') ++at;
    rest.remove_prefix(at);
    return token;
}

std::vector<std::string> remaining_argument_tokens(std::string_view& rest) {
    std::vector<std::string> tokens;
    while (!at_end(rest)) tokens.push_back(next_argument_token(rest));
    return tokens;
}

}  // namespace tarvo::player
