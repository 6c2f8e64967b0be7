/*
 * Prepares a batch tool: standard options may end the run with their own status, otherwise the
 * host drives are installed, and only then does the tool run and supply the exit status.
 */
#include "common/machine/tool_start.h"

#include <cstdio>
#include <string>

#include "common/machine/host_machine.h"

namespace tarvo::machine {

int start_tool(int argc, char** argv, const ProgramDescription& program, const ToolRun& run) {
    ParsedCommandLine command_line;
    if (auto status = take_standard_options(argc, argv, program, command_line)) return *status;
    std::string error;
    if (!install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(), error.c_str());
        return 2;
    }
    return run(command_line);
}

}  // namespace tarvo::machine
