#pragma once
// The start of every program: its host options, --help, --version and the
// usage error, answered the same way by the player and every tool.

#include <optional>
#include <string>
#include <vector>

#include "common/host/host_options.h"

namespace tarvo::machine {

struct ProgramDescription {
    std::string name;   // "capupdate"
    std::string usage;  // its own arguments, as in the usage line: "[N]"
    // What the program does, its arguments and the files it reads and
    // writes: the body of --help.
    std::string about;
    OptionStyle style = OptionStyle::double_dash;
    // The --version line; empty: "TARVO NAME VERSION".
    std::string version;
    // The directories of the laboratory tree the program needs on the server
    // drive, checked before it does anything else (in_laboratory).
    std::vector<std::string> laboratory{};
};

inline constexpr const char* tarvo_version = "0.1";

// "usage: NAME [host options] USAGE"
std::string usage_line(const ProgramDescription& program);
// The whole --help text: usage line, about text, host options.
std::string program_help(const ProgramDescription& program);
// Writes "NAME: MESSAGE", the usage line and a pointer to --help to the
// standard error stream; returns the exit status of a usage error, 2.
int usage_error(const ProgramDescription& program, const std::string& message);

// Parses the host options into `command_line` and answers --help, --version
// and a malformed command line. Returns the exit status when the program is
// done with that, none when it goes on.
std::optional<int> take_standard_options(int argc, char** argv, const ProgramDescription& program,
                                         ParsedCommandLine& command_line);

}  // namespace tarvo::machine
