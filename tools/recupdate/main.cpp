#include <cstdio>
#include <string>

#include "common/machine/host_machine.h"
#include "common/machine/program_start.h"
#include "tools/recupdate/recupdate.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    machine::ParsedCommandLine command_line;
    const machine::ProgramDescription program{
        "recupdate",
        "",
        "Merges the players' transaction files into the permanent student records.\n"
        "\n"
        "Run it after the laboratory closes, in the directory that is the root of the\n"
        "server drive O: (or give --drive O=DIR). It takes no arguments.\n"
        "\n"
        "files (on O:):\n"
        "  \\TARVO\\TRANSACT\\ROLL           roll book: the students whose files are merged\n"
        "  \\TARVO\\TRANSACT\\*.REC          transaction files, deleted once merged\n"
        "  \\TARVO\\RECORDS\\<id>            permanent student records, updated in place\n"
        "  \\TARVO\\RECORDS\\ERRORS\\ERROR.LOG  a report of every file with problems\n"
        "  \\TARVO\\RECORDS\\ERRORS\\*.REC    the transaction files that had problems\n"
        "\n"
        "exit status: 0 after a complete run, 1 when the run stopped early,\n"
        "2 for a malformed command line.\n",
        machine::OptionStyle::double_dash,
        {}};
    if (auto status = machine::take_standard_options(argc, argv, program, command_line)) {
        return *status;
    }
    std::string error;
    if (!machine::install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "recupdate: %s\n", error.c_str());
        return 2;
    }
    return tools::run_recupdate(command_line.arguments);
}
