#pragma once
// What the roll book holds of one student.

#include <string>

namespace tarvo::player {

struct RollBookEntry {
    std::string student_name{};     // field 2
    std::string class_directory{};  // field 3: the lesson database under \tarvo
    bool log_answers = false;       // a field from the fourth on starting with LOG
};

}  // namespace tarvo::player
