#pragma once
// The per-lesson settings changed by SET: the eight named values of the
// lesson library's setting table with their relative flags, the function-key
// controls and the lesson's time limit.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "lesson/setting_table.h"
#include "player/directives/directive_state.h"

namespace tarvo::player {

// Every setting back to its default, absolute; the function keys all
// enabled and scrolling; no time limit. The lesson loop calls it when a
// lesson opens.
void reset_lesson_settings();
void reset_settings(SettingsState& state);

LessonSetting lesson_setting(SettingName name);
void set_lesson_setting(SettingName name, LessonSetting setting);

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
