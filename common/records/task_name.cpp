/*
 * Recognizes task lines by a `#` as the first character that isn't white space, and extracts
 * either the raw heading or the trimmed name.
 */
#include "common/records/task_name.h"

namespace tarvo::records {

namespace {

// The loader reads at most 255 characters of a line at a time.
constexpr std::size_t loader_line_length = 255;
constexpr std::string_view white_space = " \t\r\n\v\f";

std::string_view trim(std::string_view text) {
    auto first = text.find_first_not_of(white_space);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(white_space);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string_view> task_line_heading(std::string_view script_line) {
    auto first = script_line.find_first_not_of(white_space);
    if (first == std::string_view::npos || script_line[first] != '#') return std::nullopt;
    return script_line.substr(first + 1);
}

std::optional<std::string_view> task_line_name(std::string_view script_line) {
    // Cut before trimming, so nothing past the loader's limit can reach the name.
    std::string_view line = trim(script_line.substr(0, loader_line_length));
    if (line.empty() || line.front() != '#') return std::nullopt;
    std::string_view name = line.substr(1);
    // `#T2 <NOSC>` gives `T2`; without a `<`, find returns npos and the whole text stays.
    // `#<NOSC>` gives an empty name, which differs from none.
    return trim(name.substr(0, name.find('<')));
}

}  // namespace tarvo::records
