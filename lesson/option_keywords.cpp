/*
 * Turns option text into keyword rows with their numbers: the text is cut at each `>`, and a piece
 * whose word matches a row yields that row and its number. The results point into the constant
 * table, so they outlive the text.
 */
#include "lesson/option_keywords.h"

#include <algorithm>
#include <limits>

namespace tarvo::player {

namespace {

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view skip_to_first_letter(std::string_view token) {
    auto letter = std::find_if(token.begin(), token.end(), is_letter);
    return token.substr(static_cast<std::size_t>(letter - token.begin()));
}

// The first run of digits in the token as a decimal number; numbers beyond
// the 16-bit range are held at its top.
std::optional<std::int16_t> first_number(std::string_view token) {
    auto digit = std::find_if(token.begin(), token.end(), is_digit);
    if (digit == token.end()) return std::nullopt;
    int value = 0;
    for (; digit != token.end() && is_digit(*digit); ++digit) {
        // Capping at every digit keeps the product within int however long the run is: 99999 goes
        // 9, 99, 999, 9999, then 32767.
        value =
            std::min(value * 10 + (*digit - '0'), int{std::numeric_limits<std::int16_t>::max()});
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace

const OptionKeyword* find_option_row(std::string_view token) {
    // A small letter ends the skip too, but the keywords are capitals, so `xREP` matches no row.
    std::string_view word = skip_to_first_letter(token);
    if (word.empty()) return nullptr;
    for (const OptionKeyword& row : OptionKeywordTable) {
        if (word.starts_with(row.keyword)) return &row;
    }
    return nullptr;
}

std::vector<OptionToken> read_option_tokens(std::string_view options) {
    std::vector<OptionToken> tokens;
    for (;;) {
        std::size_t end = options.find('>');
        std::string_view piece = options.substr(0, end);
        if (const OptionKeyword* row = find_option_row(piece)) {
            // Digits before the first letter do not count: `3REP2` gives 2, `3REP` no number.
            tokens.push_back({row, first_number(skip_to_first_letter(piece))});
        }
        if (end == std::string_view::npos) break;
        options.remove_prefix(end + 1);
    }
    return tokens;
}

}  // namespace tarvo::player
