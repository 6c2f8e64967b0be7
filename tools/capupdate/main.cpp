#include <cstdio>
#include <string>

#include "common/machine/host_machine.h"
#include "common/machine/host_options.h"
#include "tools/capupdate/capupdate.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    machine::ParsedCommandLine command_line = machine::parse_host_options(argc, argv);
    if (!command_line.error.empty()) {
        std::fprintf(stderr, "capupdate: %s\n", command_line.error.c_str());
        return 2;
    }
    if (command_line.options.help) {
        std::fputs(machine::host_options_help(
                       "capupdate",
                       "[N]\n"
                       "\n"
                       "  without N  one pass over every capture file; the files stay in place,\n"
                       "             so running capupdate again merges them a second time:\n"
                       "             remove them after a successful run\n"
                       "  N          passes of at most N capture files each; every file is\n"
                       "             deleted once its answers are merged, exactly once even\n"
                       "             when a run is stopped and run again").c_str(), stdout);
        return 0;
    }
    std::string error;
    if (!machine::install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "capupdate: %s\n", error.c_str());
        return 2;
    }
    return tools::run_capupdate(command_line.arguments);
}
