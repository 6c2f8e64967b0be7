#pragma once
// The batch tools' common start: the host options read, --help, --version
// and a malformed command line answered, and the host drives installed
// before the tool itself runs.

#include <functional>

#include "common/machine/host_options.h"
#include "common/machine/program_start.h"

namespace tarvo::machine {

using ToolRun = std::function<int(const ParsedCommandLine& command_line)>;

// Runs `run` with the command line once the machine is ready, and returns its
// exit status; 2 after a usage error or drives that cannot be installed
// (reported on standard error as "`name`: message"), 0 after --help or
// --version.
int start_tool(int argc, char** argv, const ProgramDescription& program, const ToolRun& run);

}  // namespace tarvo::machine
