#include "common/machine/tool_start.h"

#include <cstdio>
#include <string>

#include "common/machine/host_machine.h"

namespace tarvo::machine {

int start_tool(int argc, char** argv, std::string_view name, std::string_view usage,
               const ToolRun& run) {
    const std::string program(name);
    ParsedCommandLine command_line = parse_host_options(argc, argv);
    if (!command_line.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), command_line.error.c_str());
        return 2;
    }
    if (command_line.options.help) {
        std::fputs(host_options_help(program, std::string(usage)).c_str(), stdout);
        return 0;
    }
    std::string error;
    if (!install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 2;
    }
    return run(command_line);
}

}  // namespace tarvo::machine
