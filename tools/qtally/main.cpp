#include "common/machine/tool_start.h"
#include "tools/qtally/qtally.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    return machine::start_tool(argc, argv, "qtally", "",
                               [](const machine::ParsedCommandLine& command_line) {
                                   return tools::run_qtally(command_line.arguments);
                               });
}
