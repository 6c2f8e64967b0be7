#include <cstdio>
#include <string>

#include "common/machine/host_machine.h"
#include "common/machine/host_options.h"
#include "tools/stureport/stureport.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    machine::ParsedCommandLine command_line = machine::parse_host_options(argc, argv);
    if (!command_line.error.empty()) {
        std::fprintf(stderr, "stureport: %s\n", command_line.error.c_str());
        return 2;
    }
    if (command_line.options.help) {
        std::fputs(machine::host_options_help("stureport", "...").c_str(), stdout);
        return 0;
    }
    std::string error;
    if (!machine::install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "stureport: %s\n", error.c_str());
        return 2;
    }
    return tools::run_stureport(command_line.arguments);
}
