/*
 * Cuts what is left of an input into views of the caller's bytes, neither copying nor consuming
 * them.
 */
#include "fuzz/support/fuzz_input.h"

namespace tarvo::fuzz {

std::vector<std::string_view> FuzzInput::parts(std::size_t count) const {
    std::vector<std::string_view> parts;
    std::string_view rest = rest_;
    while (parts.size() + 1 < count) {
        std::size_t end = rest.find(part_separator);
        if (end == std::string_view::npos) break;
        parts.push_back(rest.substr(0, end));
        rest.remove_prefix(end + part_separator.size());
    }
    parts.push_back(rest);
    // Pads with empty views; a count of 0 drops even the part just pushed.
    parts.resize(count);
    return parts;
}

}  // namespace tarvo::fuzz
