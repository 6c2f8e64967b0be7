#include "common/machine/tool_start.h"
#include "tools/capupdate/capupdate.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    const machine::ProgramDescription program{
        "capupdate",
        "[N]",
        "Merges the answers the players captured into one lesson capture file per\n"
        "lesson, task by task in the order of the lesson script.\n"
        "\n"
        "Without N every capture file is read in one pass and left in place (remove\n"
        "them after a successful run, or they are merged again next time). With N,\n"
        "a positive number, the tool works in batch mode: each pass reads at most N\n"
        "capture files and deletes each one it has read; passes repeat until none is\n"
        "left. N bounds the memory a pass needs. An N that is not a positive number\n"
        "reads nothing and ends with status 1.\n"
        "\n"
        "files (on O:):\n"
        "  \\TARVO\\TRANSACT\\*.CAP          capture files written by the players\n"
        "  \\TARVO\\<class>\\<lesson>.LSN    the lesson scripts, for the order of their tasks\n"
        "  \\TARVO\\CAPTURE\\<class>\\<lesson>  lesson capture files, replaced when merged\n"
        "\n"
        "exit status: 0 after a complete run, 1 when the run stopped early,\n"
        "2 for a malformed command line.\n",
        machine::OptionStyle::double_dash,
        {}};
    return machine::start_tool(argc, argv, program,
                               [](const machine::ParsedCommandLine& command_line) {
                                   return tools::run_capupdate(command_line.arguments);
                               });
}
