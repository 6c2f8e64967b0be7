#pragma once
// The per-lesson settings changed by SET: eight named values with their
// relative flags, the function-key controls and the lesson's time limit.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "player/directives/directive_state.h"

namespace tarvo::player {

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

// Every setting back to its default, absolute; the function keys all
// enabled and scrolling; no time limit. The lesson loop calls it when a
// lesson opens.
void reset_lesson_settings();
void reset_settings(SettingsState& state);

LessonSetting lesson_setting(SettingName name);
void set_lesson_setting(SettingName name, LessonSetting setting);
// The setting a token names (it begins with the name), or none.
std::optional<SettingName> find_setting_name(std::string_view token);

// The part of the field-width rule of ANS, LAST, FILL and COR that needs no
// content: the width a positive absolute value gives, else 0.
int fixed_field_width(SettingName name);

// The typewriter pause in hundredths of a second (never negative).
int typewriter_pause_hundredths();

// Function keys 1 to 10; other numbers answer false and change nothing.
bool fkey_enabled(int key);
bool fkey_scroll(int key);
void set_fkey_enabled(int key, bool enabled);
void set_fkey_scroll(int key, bool scroll);

// The lesson's deadline in calendar seconds, 0 for no limit.
std::int64_t lesson_deadline();
void set_lesson_deadline(std::int64_t deadline);
void clear_time_limit();
// True when a limit is set and the calendar clock has reached it.
bool lesson_time_expired();

}  // namespace tarvo::player
