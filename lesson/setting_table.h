#pragma once
// The lesson settings SET changes: their names, in the order a name is
// matched, and their defaults. The player keeps their values for a lesson;
// the authors' tools read them from a lesson's texts.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo::player {

enum class SettingName { ans, last, fill, typ, cor, dig, pass, some };
inline constexpr int lesson_setting_count = 8;

struct LessonSettingRow {
    std::string_view name;
    std::int16_t default_value;
};

// In table order: a name is matched by prefix in this order.
inline constexpr std::array<LessonSettingRow, lesson_setting_count> lesson_setting_table = {{
    {"ANS", 0},    // width of the answer entry field
    {"LAST", 0},   // width of the field LAST writes
    {"FILL", 0},   // width of the blank FILL writes
    {"TYP", 5},    // typewriter pause after each character, hundredths of a second
    {"COR", 0},    // width of the field COR writes
    {"DIG", 0},    // width of the number N writes
    {"PASS", 70},  // pass mark of the score summary
    {"SOME", 0},   // answers of tasks that collect several
}};

constexpr std::int16_t setting_default(SettingName name) {
    return lesson_setting_table[static_cast<std::size_t>(name)].default_value;
}

// The setting a token names (it begins with the name), or none.
std::optional<SettingName> find_setting_name(std::string_view token);

}  // namespace tarvo::player
