/*
 * Builds the usage and help texts from a ProgramDescription and answers the standard options.
 * take_standard_options parses first and then either prints an answer and returns an exit status,
 * or returns nothing so that the program goes on. Errors go to standard error, help and version to
 * standard output.
 */
#include "common/host/program_start.h"

#include <cstdio>

namespace tarvo::machine {

namespace {

// The host options part of host_options_help, without its usage line.
std::string host_options_text(const std::string& name) {
    std::string help = host_options_help(name, "");
    // The first blank line ends the usage part; adding 2 skips both newlines. Without a blank line
    // the whole text is kept.
    std::size_t blank = help.find("\n\n");
    return blank == std::string::npos ? help : help.substr(blank + 2);
}

}  // namespace

std::string usage_line(const ProgramDescription& program) {
    std::string line = "usage: " + program.name + " [host options]";
    if (!program.usage.empty()) line += " " + program.usage;
    return line;
}

std::string program_help(const ProgramDescription& program) {
    std::string text = usage_line(program) + "\n\n" + program.about;
    if (!text.ends_with('\n')) text += '\n';
    return text + "\n" + host_options_text(program.name);
}

int usage_error(const ProgramDescription& program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s\nTry '%s --help' for more information.\n",
                 program.name.c_str(), message.c_str(), usage_line(program).c_str(),
                 program.name.c_str());
    return 2;
}

std::optional<int> take_standard_options(int argc, char** argv, const ProgramDescription& program,
                                         ParsedCommandLine& command_line) {
    command_line = parse_host_options(argc, argv, program.style);
    // The error comes first: a malformed command line gives status 2 even if it also asks for
    // help. Help in turn wins over version.
    if (!command_line.error.empty()) return usage_error(program, command_line.error);
    if (command_line.options.help) {
        std::fputs(program_help(program).c_str(), stdout);
        return 0;
    }
    if (command_line.options.version) {
        if (program.version.empty()) {
            std::printf("TARVO %s %s\n", program.name.c_str(), tarvo_version);
        } else {
            std::printf("%s\n", program.version.c_str());
        }
        return 0;
    }
    return std::nullopt;
}

}  // namespace tarvo::machine
