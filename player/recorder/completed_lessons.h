#pragma once
// The completed-lessons list: the lesson paths of the student's log file and
// of the lessons completed in this run, as own copies in pool 3.

#include <string_view>

namespace tarvo::player {

enum class CompletedAdd {
    added,
    already_listed,  // a lesson completed again takes no second place
    list_full,       // the list's room is used up: not kept
    no_memory,       // the copy could not be made (the caller reports LB1)
};

CompletedAdd add_completed_path(std::string_view lesson_path);
bool completed_path_listed(std::string_view lesson_path);

}  // namespace tarvo::player
