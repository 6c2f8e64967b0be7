/*
 * Interprets the small pieces of directive text: keywords, window names, numbers and setting
 * values. The parsers report a piece they do not recognise through -1 or an empty optional,
 * leaving the caller to decide. shown_text() uses the keyword lookup to tell a directive from a
 * plain '<'.
 */
#include "lesson/directive_syntax.h"

#include <algorithm>
#include <array>

#include "lesson/script_lines.h"  // equals_ignoring_case

namespace tarvo::player {

namespace {

// Only ASCII capitals change; accented and Cyrillic bytes stay as they are.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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

int find_directive_slot(std::string_view text) {
    for (int index = 0; index < directive_slot_count; ++index) {
        std::string_view keyword = directive_keywords[index];
        // An empty keyword ends the search, as every text starts with the empty string and would
        // match it.
        if (keyword.empty()) break;
        // A case-sensitive prefix test in table order: when two keywords both fit, the lower index
        // wins.
        if (text.starts_with(keyword)) return index;
    }
    return -1;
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
        // Anything after the digits is ignored: "F12x" gives 12, "f0" gives 0 and "F13" gives -1.
        int number = leading_number(token.substr(1));
        return number <= highest_window_index ? number : -1;
    }
    return -1;
}

bool names_question_window(std::string_view token) {
    return equals_ignoring_case(token, "q") || equals_ignoring_case(token, "question");
}

std::string to_lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = lower(c);
    return lowered;
}

std::string shown_text(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            // The escaped character is kept without being examined, so an escaped '<' opens no
            // directive. A backslash at the very end is dropped.
            if (i + 1 < text.size()) shown += text[++i];
        } else if (c == 2 || c == 23 || c == 30 || c == 28) {
            // an attribute code: bold, underline, reverse, blink
        } else if (c == '<') {
            std::size_t keyword = keyword_start(text, i);
            std::size_t close = text.find('>', keyword);
            // Both a known keyword and a closing '>' are needed; otherwise the '<' is shown and
            // the text after it is read normally. The loop's own increment then steps over the
            // '>'.
            if (find_directive_slot(text.substr(keyword)) >= 0 && close != std::string_view::npos)
                i = close;
            else
                shown += c;
        } else {
            shown += c;
        }
    }
    return shown;
}

int leading_number(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        if (!is_digit(c)) break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the value never passes 327679 and cannot overflow an int.
        // Text without a leading digit gives 0.
        if (value > 32767) return 32767;
    }
    return value;
}

std::optional<SettingChange> set_setting_value(std::int16_t current, std::int16_t default_value,
                                               std::string_view token) {
    // Values stored as they are; a larger number stores 0.
    constexpr int largest_setting_value = 99;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        int amount = leading_number(token.substr(1));
        // Summed as int and clamped before narrowing: 32000 with "+1000" stores 32767. The limit
        // of 99 does not apply here, and 3 with "-5" gives -2.
        int sum = current + (token[0] == '+' ? amount : -amount);
        return SettingChange{static_cast<std::int16_t>(std::clamp(sum, -32768, 32767)), true};
    }
    if (!token.empty() && is_digit(token[0])) {
        int number = leading_number(token);
        return SettingChange{
            static_cast<std::int16_t>(number <= largest_setting_value ? number : 0), false};
    }
    // Matched in capitals only; any other word, or an empty token, yields no change.
    if (token == "OFF") return SettingChange{default_value, false};
    return std::nullopt;
}

}  // namespace tarvo::player
