#pragma once
// The batch tools' common start: the host options read, --help, --version
// and a malformed command line answered, and the host drives installed
// before the tool itself runs.

#include <functional>
#include <string_view>
#include <vector>

#include "common/host/host_options.h"
#include "common/host/program_start.h"

namespace tarvo::machine {

using ToolRun = std::function<int(const ParsedCommandLine& command_line)>;

// Runs `run` with the command line once the machine is ready, and returns its
// exit status; 2 after a usage error or drives that cannot be installed
// (reported on standard error as "`name`: message"), 0 after --help or
// --version.
int start_tool(int argc, char** argv, const ProgramDescription& program, const ToolRun& run);
// The same with the arguments a tool has already taken its own options out of.
int start_tool(std::vector<char*>& arguments, const ProgramDescription& program,
               const ToolRun& run);

// True when the server drive O: holds every directory of the program's
// laboratory tree. Otherwise says so on the standard error stream (which
// directory is missing, and how to point the program at a laboratory) and
// returns false: the program then ends with status 1.
bool in_laboratory(const std::string& program, const std::vector<std::string>& directories);
bool in_laboratory(const ProgramDescription& program);

// argv without every `flag` after the program name (a tool's own switch that
// may stand among the host options); `present` tells whether it was there.
std::vector<char*> without_flag(int argc, char** argv, std::string_view flag, bool& present);

}  // namespace tarvo::machine
