#pragma once
// What the directives read from other modules: the session fills in the
// student's name and the lesson's directory, the exercise engine the
// current task and the student's last answer.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::player {

struct TaskRecord;

void set_student_name(std::string_view name);
const std::string& student_name();

// The task being run (N, FILL and COR read it), or none.
void set_current_task(TaskRecord* task);
TaskRecord* current_task();

// The student's last answer (LAST writes it); none until one is given.
void set_last_answer(std::string_view answer);
void clear_last_answer();
const std::optional<std::string>& last_answer();

// The lesson's drive ("O:") and directory ("\TARVO\C1", "" at the root):
// IM and GLUE look for their files there.
void set_lesson_location(std::string_view drive, std::string_view directory);
// Drive, directory, a backslash and the name.
std::string path_in_lesson_directory(std::string_view name);
// The script path of a lesson started alone from the command line, as the
// argument gave it ("" for a lesson of the menu): its sound files are found
// beside it too.
void set_lone_lesson_script(std::string_view script_path);
const std::string& lone_lesson_script();

}  // namespace tarvo::player
