#include <string>
#include <vector>

#include "common/host/tool_start.h"
#include "common/records/record_paths.h"
#include "tools/labreport/labreport.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    // labreport's own options may stand among the host options: they are
    // taken out first, so the host options are read as every program reads
    // them and anything else is a usage error.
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
    const machine::ProgramDescription program{"labreport",
                                              tools::labreport_usage,
                                              tools::labreport_help,
                                              machine::OptionStyle::double_dash,
                                              {},
                                              {std::string(records::transaction_directory)}};
    return machine::start_tool(static_cast<int>(host_arguments.size()), host_arguments.data(),
                               program, [&](const machine::ParsedCommandLine& command_line) {
                                   own.insert(own.end(), command_line.arguments.begin(),
                                              command_line.arguments.end());
                                   return tools::run_labreport(own);
                               });
}
