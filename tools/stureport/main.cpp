#include <cstdio>
#include <iostream>
#include <string>

#include "common/machine/host_machine.h"
#include "common/machine/host_options.h"
#include "common/machine/console_key.h"
#include "tools/stureport/stureport.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    machine::ParsedCommandLine command_line = machine::parse_host_options(argc, argv);
    if (!command_line.error.empty()) {
        std::fprintf(stderr, "stureport: %s\n", command_line.error.c_str());
        return 2;
    }
    if (command_line.options.help) {
        std::fputs(
            machine::host_options_help(
                "stureport", "[/CON | /ANSI | /LINE | /HP | /3812 | /FILE name] [/CLASS name]")
                .c_str(),
            stdout);
        return 0;
    }
    std::string error;
    if (!machine::install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "stureport: %s\n", error.c_str());
        return 2;
    }
    tools::StureportOptions options;
    options.printer_command = command_line.options.printer;
    options.read_key = machine::read_console_key;
    return tools::run_stureport(command_line.arguments, options, std::cin, std::cout, std::cerr);
}
