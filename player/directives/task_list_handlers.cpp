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

// Collects the argument tokens for the directives that take a list. The value of first() is not
// used here.
std::vector<std::string> arguments_after(ArgumentScanner& args) {
    args.first();
    return args.remaining();
}

DirectiveResult result_of(bool handled) {
    return handled ? DirectiveResult::handled : DirectiveResult::not_handled;
}

}  // namespace

DirectiveResult handle_ins(WindowRecord*&, ArgumentScanner& args) {
    // The token list is a temporary that lives until the call returns, long enough for the views
    // taken from it. Names that match no task are not reported, so INS counts as handled
    // regardless.
    insert_tasks(arguments_after(args));
    return DirectiveResult::handled;
}

DirectiveResult handle_add(WindowRecord*&, ArgumentScanner& args) {
    append_tasks(arguments_after(args));
    return DirectiveResult::handled;
}

DirectiveResult handle_del(WindowRecord*&, ArgumentScanner& args) {
    delete_tasks(arguments_after(args));
    return DirectiveResult::handled;
}

DirectiveResult handle_rand(WindowRecord*&, ArgumentScanner& args) {
    // Handled even when there are no candidates to draw; only a missing INS or ADD gives
    // not_handled.
    return result_of(random_tasks(arguments_after(args)));
}

DirectiveResult handle_glue(WindowRecord*&, ArgumentScanner& args) {
    args.first();
    // Just one token is read as the file name; drive and directory come from the shared directive
    // context.
    std::string file_name = args.next();
    const DirectiveContext& context = directive_state().context;
    return result_of(glue_taskbase(context.lesson_drive, context.lesson_directory, file_name));
}

DirectiveResult handle_ung(WindowRecord*&, ArgumentScanner&) {
    unglue_taskbases();
    return DirectiveResult::handled;
}

}  // namespace tarvo::player
