#include <cstdio>
#include <string>
#include <vector>

#include "common/machine/host_machine.h"
#include "common/machine/host_options.h"
#include "tools/labreport/labreport.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    // labreport's own options may stand among the host options: move them out
    // first, so the host option reader sees only its own.
    std::vector<char*> host_arguments{argv[0]};
    std::vector<std::string> own;
    for (int i = 1; i < argc; ++i) {
        bool takes_value = false;
        if (tools::labreport_option_takes_value(argv[i], takes_value)) {
            own.emplace_back(argv[i]);
            if (takes_value && i + 1 < argc) own.emplace_back(argv[++i]);
        } else {
            host_arguments.push_back(argv[i]);
        }
    }
    machine::ParsedCommandLine command_line =
        machine::parse_host_options(static_cast<int>(host_arguments.size()), host_arguments.data());
    if (!command_line.error.empty()) {
        std::fprintf(stderr, "labreport: %s\n", command_line.error.c_str());
        return 2;
    }
    if (command_line.options.help) own.emplace_back("--help");
    std::string error;
    if (!machine::install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "labreport: %s\n", error.c_str());
        return 2;
    }
    own.insert(own.end(), command_line.arguments.begin(), command_line.arguments.end());
    return tools::run_labreport(own);
}
