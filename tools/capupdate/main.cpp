#include "common/host/tool_start.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    const machine::ProgramDescription program{
        "capupdate",
        "[N]",
        "Merges the answers the players captured into one lesson capture file per\n"
        "lesson, task by task in the order of the lesson script.\n"
        "\n"
        "Without N every capture file is read in one pass and left in place, marked\n"
        "as merged beside each lesson capture file (<lesson>.MRG), so running it\n"
        "again merges none of them twice; run it while no player writes. With N, a\n"
        "positive number, the tool works in batch mode, also while players write:\n"
        "each pass reads at most N capture files and deletes each one once its\n"
        "answers are merged, exactly once even when a run is stopped and run again;\n"
        "passes repeat until none is left. The capture files of a student whose\n"
        "session is still in progress wait for a later run; a pass claims each other\n"
        "file (renames it to .CPK) before it reads it; a few files are claimed,\n"
        "read and deleted at once, with the messages and answers of one after\n"
        "another. The lesson capture files are written once for passes holding\n"
        "up to 64 MB. A lesson that cannot be updated waits with its answers; the\n"
        "others are merged. An N that is not a positive number reads nothing and\n"
        "ends with status 1.\n"
        "\n"
        "files (on O:):\n"
        "  \\TARVO\\TRANSACT\\*.CAP          capture files written by the players\n"
        "  \\TARVO\\TRANSACT\\*.CPK          claimed by a pass that stopped: the next takes them\n"
        "  \\TARVO\\<class>\\<lesson>.LSN    the lesson scripts, for the order of their tasks\n"
        "  \\TARVO\\CAPTURE\\<class>\\<lesson>  lesson capture files, replaced when merged\n"
        "\n"
        "exit status: 0 after a complete run, 1 when the run stopped early,\n"
        "2 for a malformed command line.\n",
        machine::OptionStyle::double_dash,
        {},
        {std::string(records::transaction_directory), std::string(records::capture_directory)}};
    return machine::start_tool(argc, argv, program,
                               [](const machine::ParsedCommandLine& command_line) {
                                   return tools::run_capupdate(command_line.arguments);
                               });
}
