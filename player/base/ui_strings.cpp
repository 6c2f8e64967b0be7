/*
 * Keeps the string table and the accent composition settings in one function-local static, filled
 * by the setters and read by reference. Replacing or resetting the strings ends the references
 * handed out before.
 */
#include "player/base/ui_strings.h"

#include <utility>

namespace tarvo::player {

namespace {

struct StringTable {
    std::vector<std::string> strings;
    CompositionTable composition;
};

StringTable& table() {
    static StringTable state;
    return state;
}

}  // namespace

const std::string& ui_string(int number) {
    // One lasting empty string, so a negative or too high number still yields a valid reference.
    static const std::string empty;
    const auto& strings = table().strings;
    return number >= 0 && number < static_cast<int>(strings.size()) ? strings[number] : empty;
}

int ui_string_count() {
    return static_cast<int>(table().strings.size());
}

void set_ui_strings(std::vector<std::string> strings) {
    table().strings = std::move(strings);
}

void reset_ui_strings() {
    table() = StringTable{};
}

const CompositionTable& composition_table() {
    return table().composition;
}

void set_composition_table(CompositionTable composition) {
    table().composition = composition;
}

}  // namespace tarvo::player
