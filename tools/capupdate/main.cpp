#include "common/machine/tool_start.h"
#include "tools/capupdate/capupdate.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    return machine::start_tool(argc, argv, "capupdate", "[N]",
                               [](const machine::ParsedCommandLine& command_line) {
                                   return tools::run_capupdate(command_line.arguments);
                               });
}
