#include <cstdio>
#include <string>

#include "common/machine/host_machine.h"
#include "common/machine/program_start.h"
#include "tools/qtally/qtally.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    machine::ParsedCommandLine command_line;
    const machine::ProgramDescription program{
        "qtally",
        "",
        "Lists the captured answers of one lesson task by task, for the instructor.\n"
        "\n"
        "It asks for the lesson script (a DOS path such as \\TARVO\\LAB1\\FRENCH.LSN)\n"
        "and for the name of the report file, and whether to include each task's text.\n"
        "\n"
        "files (on O:):\n"
        "  \\TARVO\\<class>\\<lesson>.LSN      the lesson script\n"
        "  \\TARVO\\CAPTURE\\<class>\\<lesson>  its lesson capture file (from capupdate)\n"
        "  the report file you name\n"
        "\n"
        "exit status: 0; 2 for a malformed command line.\n",
        machine::OptionStyle::double_dash,
        {}};
    if (auto status = machine::take_standard_options(argc, argv, program, command_line)) {
        return *status;
    }
    std::string error;
    if (!machine::install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "qtally: %s\n", error.c_str());
        return 2;
    }
    return tools::run_qtally(command_line.arguments);
}
