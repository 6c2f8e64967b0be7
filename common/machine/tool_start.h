#pragma once
// The batch tools' common start: the host options read, --help answered and
// the host drives installed before the tool itself runs.

#include <functional>
#include <string_view>

#include "common/machine/host_options.h"

namespace tarvo::machine {

using ToolRun = std::function<int(const ParsedCommandLine& command_line)>;

// Runs `run` with the command line once the machine is ready, and returns its
// exit status; 2 after a host option error or drives that cannot be installed
// (reported on standard error as "`name`: message"), 0 after --help (the
// options and `usage` on standard output).
int start_tool(int argc, char** argv, std::string_view name, std::string_view usage,
               const ToolRun& run);

}  // namespace tarvo::machine
