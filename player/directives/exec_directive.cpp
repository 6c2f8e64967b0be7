// EXEC and E: run an outside program and wait for it. The program is found
// along the search path and started directly with its arguments, never
// through a shell, so nothing in a lesson text can become a shell command.
#include <string>
#include <vector>

#include "common/host/process.h"
#include "player/directives/arguments.h"
#include "player/directives/directive_handlers.h"

namespace tarvo::player {

namespace {

constexpr std::size_t most_arguments = 9;

}  // namespace

DirectiveResult handle_exec(WindowRecord*&, ArgumentScanner& args) {
    args.first();
    std::string program = args.next();
    if (program.empty()) return DirectiveResult::not_handled;
    std::vector<std::string> arguments;
    while (arguments.size() < most_arguments) {
        std::string argument = args.next();
        if (argument.empty()) break;
        arguments.push_back(std::move(argument));
    }
    if (machine::run_program(program, arguments) < 0) return DirectiveResult::not_handled;
    return DirectiveResult::handled;
}

}  // namespace tarvo::player
