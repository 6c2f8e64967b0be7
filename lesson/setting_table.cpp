/*
 * Returns the first table row whose name begins the token; row order must match SettingName, since
 * the index is cast.
 */
#include "lesson/setting_table.h"

namespace tarvo::player {

std::optional<SettingName> find_setting_name(std::string_view token) {
    for (int i = 0; i < lesson_setting_count; ++i) {
        if (token.starts_with(lesson_setting_table[i].name)) return static_cast<SettingName>(i);
    }
    return std::nullopt;
}

}  // namespace tarvo::player
