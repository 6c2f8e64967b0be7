// INS, ADD, DEL, RAND, GLUE and UNG: the arguments are read here, the task
// list does the rest (task_list_directives.h).
#include <string>
#include <vector>

#include "player/directives/arguments.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/directive_state.h"
#include "player/directives/task_list_directives.h"

namespace tarvo::player {

namespace {

// The first call starts the shared argument scan at the keyword, and its result is dropped.
// Without it, remaining_args would carry on from wherever an earlier scan had stopped.
std::vector<std::string> arguments_after(std::string_view keyword) {
    next_arg(keyword);
    return remaining_args();
}

DirectiveResult result_of(bool handled) {
    return handled ? DirectiveResult::handled : DirectiveResult::not_handled;
}

}  // namespace

// Handled whatever the tokens say, because insert_tasks reports nothing back. ADD and DEL answer
// the same way.
DirectiveResult handle_ins(WindowRecord*&, std::string_view keyword) {
    insert_tasks(arguments_after(keyword));
    return DirectiveResult::handled;
}

DirectiveResult handle_add(WindowRecord*&, std::string_view keyword) {
    append_tasks(arguments_after(keyword));
    return DirectiveResult::handled;
}

DirectiveResult handle_del(WindowRecord*&, std::string_view keyword) {
    delete_tasks(arguments_after(keyword));
    return DirectiveResult::handled;
}

// Not handled when the arguments lack INS or ADD, since random_tasks then returns false.
DirectiveResult handle_rand(WindowRecord*&, std::string_view keyword) {
    return result_of(random_tasks(arguments_after(keyword)));
}

// Only one argument is read, so anything after the file name is ignored. A missing name reaches
// glue_taskbase as an empty string, which it answers with false.
DirectiveResult handle_glue(WindowRecord*&, std::string_view keyword) {
    next_arg(keyword);
    std::string file_name = next_arg();
    const DirectiveContext& context = directive_state().context;
    return result_of(glue_taskbase(context.lesson_drive, context.lesson_directory, file_name));
}

// The keyword is left unnamed because UNG takes no arguments and the scan is never started.
DirectiveResult handle_ung(WindowRecord*&, std::string_view) {
    unglue_taskbases();
    return DirectiveResult::handled;
}

}  // namespace tarvo::player
