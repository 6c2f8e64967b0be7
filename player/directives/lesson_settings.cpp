/*
 * Keeps the lesson's settings in the one SettingsState inside the shared directive state, so the
 * SET handler that writes them and the text writer that reads them see the same values. Function
 * keys are numbered from 1 by callers and from 0 in the arrays. The time limit is held as an
 * absolute calendar second.
 */
#include "player/directives/lesson_settings.h"

#include <algorithm>

#include "common/machine/clock.h"

namespace tarvo::player {

namespace {

SettingsState& settings() {
    return directive_state().settings;
}

int index_of(SettingName name) {
    return static_cast<int>(name);
}

bool valid_key(int key) {
    return key >= 1 && key <= function_key_count;
}

}  // namespace

void reset_lesson_settings() {
    reset_settings(settings());
}

void reset_settings(SettingsState& state) {
    for (int i = 0; i < lesson_setting_count; ++i) {
        state.settings[i] = {setting_default(static_cast<SettingName>(i)), false};
    }
    state.fkey_enabled.fill(true);
    state.fkey_scroll.fill(true);
    state.deadline = 0;
}

LessonSetting lesson_setting(SettingName name) {
    return settings().settings[index_of(name)];
}

void set_lesson_setting(SettingName name, LessonSetting setting) {
    settings().settings[index_of(name)] = setting;
}

int fixed_field_width(SettingName name) {
    LessonSetting setting = lesson_setting(name);
    // The relative flag outweighs the size: an absolute 12 gives 12, a relative 12 gives 0.
    return !setting.relative && setting.value > 0 ? setting.value : 0;
}

int typewriter_pause_hundredths() {
    return std::max<int>(0, lesson_setting(SettingName::typ).value);
}

bool fkey_enabled(int key) {
    // The range test must come first, since key 0 would index element -1.
    return valid_key(key) && settings().fkey_enabled[key - 1];
}
bool fkey_scroll(int key) {
    return valid_key(key) && settings().fkey_scroll[key - 1];
}

void set_fkey_enabled(int key, bool enabled) {
    if (valid_key(key)) settings().fkey_enabled[key - 1] = enabled;
}

void set_fkey_scroll(int key, bool scroll) {
    if (valid_key(key)) settings().fkey_scroll[key - 1] = scroll;
}

std::int64_t lesson_deadline() {
    return settings().deadline;
}
void set_lesson_deadline(std::int64_t deadline) {
    // A deadline pushed below zero collapses to no limit: 100 less 3600 is stored as 0.
    settings().deadline = std::max<std::int64_t>(0, deadline);
}
void clear_time_limit() {
    settings().deadline = 0;
}

bool lesson_time_expired() {
    std::int64_t deadline = settings().deadline;
    // Without the 0 test a lesson with no limit would count as expired at once.
    return deadline != 0 && machine::calendar_time() >= deadline;
}

}  // namespace tarvo::player
