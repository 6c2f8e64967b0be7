/*
 * Reads one directory into a list of up entries, subdirectories and lesson scripts, sorted for the
 * menu. scan_lessons walks the DOS search, turns each match into an entry or drops it, and marks
 * the lessons the recorder knows as completed. The result lives in a single static list that
 * lesson_list returns and free_lesson_list empties, so a new scan replaces what earlier callers
 * were given.
 */
#include "player/menus/lesson_list.h"

#include <algorithm>
#include <cctype>

#include "common/machine/find_file.h"
#include "player/base/session.h"
#include "player/recorder/session_record.h"

namespace tarvo::player {

namespace {

LessonList& the_list() {
    static LessonList list;
    return list;
}

bool same_without_case(std::string_view a, std::string_view b) {
    // Comparing sizes first keeps std::equal, which is given no end for b, from reading past it.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

bool less_without_case(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::toupper(x) < std::toupper(y); });
}

// Up entries first, then directories, then lessons.
int rank(const LessonEntry& entry) {
    if (entry.is_up_entry()) return 0;
    return entry.is_directory() ? 1 : 2;
}

std::string root_pattern(const Session& session) {
    return "O:\\TARVO\\" + session.entry.class_directory + "\\*.*";
}

constexpr std::string_view script_extension = ".LSN";

}  // namespace

const LessonList& scan_lessons(const Session& session, std::string_view pattern) {
    const std::string& directory = session.current_directory;
    LessonList& list = the_list();
    list.clear();
    // The root of the lesson database has no way up, not even DOS's "..".
    const bool at_root = same_without_case(pattern, root_pattern(session));
    if (!at_root) list.push_back({std::string(up_entry_name), 0x1000, false});
    std::string name;
    std::uint16_t attribute = machine::attribute_directory;
    std::string pattern_text(pattern);
    // find_file writes the found entry's attribute into the variable that also carries the search
    // attribute, so it is set again before each continued search.
    for (bool found = machine::find_file(pattern_text.c_str(), name, attribute); found;
         attribute = machine::attribute_directory,
              found = machine::find_file(nullptr, name, attribute)) {
        LessonEntry entry{name, attribute, false};
        if (entry.is_directory()) {
            if (name == ".") continue;
            if (name == "..") {
                if (at_root) continue;
                entry.name = std::string(up_entry_name);
            }
        } else {
            // The size test drops a bare ".LSN" and keeps the subtraction from going below zero.
            // The match is exact in case: "INTRO.LSN" is compared from position 5 and kept as
            // "INTRO".
            if (name.size() <= script_extension.size() ||
                name.compare(name.size() - script_extension.size(), script_extension.size(),
                             script_extension) != 0) {
                continue;
            }
            entry.name.resize(name.size() - script_extension.size());
            entry.completed = lesson_completed(LessonPath{directory, entry.name});
        }
        list.push_back(std::move(entry));
    }
    // Entries of one kind with equal names keep the order they were found in.
    std::stable_sort(list.begin(), list.end(), [](const LessonEntry& a, const LessonEntry& b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        // Up entries count as equal, so the stable sort leaves the one added above in front of one
        // made from "..".
        if (rank(a) == 0) return false;
        return less_without_case(a.name, b.name);
    });
    return list;
}

const LessonList& lesson_list() {
    return the_list();
}

void free_lesson_list() {
    the_list().clear();
}

}  // namespace tarvo::player
