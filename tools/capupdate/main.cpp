/*
 * Entry point of the command-line tool: it describes the program, then hands that description and
 * the raw command line to the shared tool start-up, together with a callback that runs the merge
 * on the parsed arguments. No merging, file access or check of N is done here, and the value the
 * start-up code returns becomes the exit status.
 */
#include "common/host/tool_start.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    // The usage text is written by hand, while the code takes the same names from constants:
    // CAPUPDAT.ANS is answers_file_name, .MRG is marks_extension, and the two directories at the
    // end come from the records constants. A change to one of those, to the exit statuses or to
    // the meaning of N has to be made in this text too, or the help no longer matches the tool.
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
        "each pass reads at most N capture files and deletes each one it has read,\n"
        "merging every answer exactly once even when a run is stopped and run\n"
        "again; passes repeat until none is left. The capture files of a student\n"
        "whose session is still in progress wait for a later run; a pass claims\n"
        "each other file (renames it to .CPK) before it reads it. A few files are\n"
        "claimed, read and deleted at once, with the messages and answers of one\n"
        "after another; each is deleted while the pass reads on, once a copy of it\n"
        "is flushed to CAPUPDAT.ANS (the next run writes back the copies of a run\n"
        "stopped before its pass was done). The lesson capture files are written\n"
        "once for passes holding up to 64 MB. A lesson that cannot be updated\n"
        "waits with its answers; the others are merged. An N that is not a\n"
        "positive number reads nothing and ends with status 1.\n"
        "\n"
        "files (on O:):\n"
        "  \\TARVO\\TRANSACT\\*.CAP          capture files written by the players\n"
        "  \\TARVO\\TRANSACT\\*.CPK          claimed by a pass that stopped: the next takes them\n"
        "  \\TARVO\\TRANSACT\\CAPUPDAT.ANS   copies of the files a pass deleted before it was "
        "done\n"
        "  \\TARVO\\<class>\\<lesson>.LSN    the lesson scripts, for the order of their tasks\n"
        "  \\TARVO\\CAPTURE\\<class>\\<lesson>  lesson capture files, replaced when merged\n"
        "\n"
        "exit status: 0 after a complete run, 1 when the run stopped early,\n"
        "2 for a malformed command line.\n",
        machine::OptionStyle::double_dash,
        {},
        {std::string(records::transaction_directory), std::string(records::capture_directory)}};
    // The callback captures nothing, so the argument list is all that the run gets from here.
    return machine::start_tool(argc, argv, program,
                               [](const machine::ParsedCommandLine& command_line) {
                                   return tools::run_capupdate(command_line.arguments);
                               });
}
