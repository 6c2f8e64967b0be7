#include <iostream>

#include "common/machine/console_key.h"
#include "common/machine/tool_start.h"
#include "tools/stureport/stureport.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    return machine::start_tool(argc, argv, "stureport",
                               "[/CON | /ANSI | /LINE | /HP | /3812 | /FILE name] [/CLASS name]",
                               [](const machine::ParsedCommandLine& command_line) {
                                   tools::StureportOptions options;
                                   options.printer_command = command_line.options.printer;
                                   options.read_key = machine::read_console_key;
                                   return tools::run_stureport(command_line.arguments, options,
                                                               std::cin, std::cout, std::cerr);
                               });
}
