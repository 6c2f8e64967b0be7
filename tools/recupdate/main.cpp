#include "common/machine/tool_start.h"
#include "tools/recupdate/recupdate.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    return machine::start_tool(argc, argv, "recupdate", "",
                               [](const machine::ParsedCommandLine& command_line) {
                                   return tools::run_recupdate(command_line.arguments);
                               });
}
