/*
 * Keeps what other modules hand over in the context part of the shared directive state: setters
 * copy strings in, getters return references to the stored ones, so a later set shows through
 * them.
 */
#include "player/directives/directive_context.h"

#include "player/directives/directive_state.h"

namespace tarvo::player {

namespace {

DirectiveContext& context() {
    return directive_state().context;
}

}  // namespace

void set_student_name(std::string_view name) {
    context().student_name = name;
}
const std::string& student_name() {
    return context().student_name;
}

// Just the pointer is kept, so the record must outlive its use by the directives.
void set_current_task(TaskRecord* task) {
    context().current_task = task;
}
TaskRecord* current_task() {
    return context().current_task;
}

// An empty answer still counts as one given, unlike the state after `clear_last_answer`.
void set_last_answer(std::string_view answer) {
    context().last_answer = std::string(answer);
}
void clear_last_answer() {
    context().last_answer.reset();
}
const std::optional<std::string>& last_answer() {
    return context().last_answer;
}

void set_lesson_location(std::string_view drive, std::string_view directory) {
    context().lesson_drive = drive;
    context().lesson_directory = directory;
}

// With drive "O:", an empty directory and the name A.TXT this gives O:\A.TXT.
std::string path_in_lesson_directory(std::string_view name) {
    return context().lesson_drive + context().lesson_directory + "\\" + std::string(name);
}

void set_lone_lesson_script(std::string_view script_path) {
    context().lone_script_path = script_path;
}
const std::string& lone_lesson_script() {
    return context().lone_script_path;
}

}  // namespace tarvo::player
