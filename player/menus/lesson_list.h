#pragma once
// The lesson list the menu shows: the up entries, the subdirectories and the
// lesson scripts of one directory, in that order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "player/base/session.h"

namespace tarvo::player {

// The name of an entry that leads to the parent directory: the up arrow of
// the screen's character set.
inline constexpr std::string_view up_entry_name = "\x18";
// The DOS attribute byte in the high byte of `attributes`.
inline constexpr std::uint16_t directory_attributes = 0x1010;

struct LessonEntry {
    // A directory's name, a lesson's script name without ".LSN", or the up entry.
    std::string name;
    std::uint16_t attributes = 0;
    bool completed = false;  // lessons only

    bool is_directory() const { return (attributes & directory_attributes) != 0; }
    bool is_up_entry() const { return is_directory() && name == up_entry_name; }
};

using LessonList = std::vector<LessonEntry>;

// Builds the list for `pattern` (drive, directory and "\*.*"); the lessons of
// the session's menu directory are marked by the recorder's list of
// completed lessons. Empty for an empty root of the session's lesson
// database.
const LessonList& scan_lessons(const Session& session, std::string_view pattern);
// The list of the last scan.
const LessonList& lesson_list();
void free_lesson_list();

}  // namespace tarvo::player
