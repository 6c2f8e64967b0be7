/*
 * Starts recupdate from the command line: describes the program to start_tool, which gets a
 * callback that runs the update on the parsed arguments. The callback's return value is
 * run_recupdate's exit status, 0 or 1. One setting comes from the environment instead of the
 * command line, the memory for transaction entries, and it is read only when the callback runs.
 */
#include <cstdlib>
#include <iostream>

#include "common/host/tool_start.h"
#include "common/records/record_paths.h"
#include "tools/recupdate/recupdate.h"

namespace {

// TARVO_RECUPDATE_RUN_BYTES: the memory for transaction entries before they
// go through the work file (tests make it small to try the work file).
std::size_t work_memory() {
    const char* text = std::getenv("TARVO_RECUPDATE_RUN_BYTES");
    // An unset variable gives 0, which run_recupdate replaces with default_run_bytes.
    if (!text) return 0;
    char* end = nullptr;
    unsigned long long bytes = std::strtoull(text, &end, 10);
    // The number counts only when it fills the whole text: "4096" gives 4096, while "4096k" stops
    // at the k and gives 0, the default. Text without digits leaves end at text and also gives 0.
    return end != text && *end == '\0' ? static_cast<std::size_t>(bytes) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarvo;
    const machine::ProgramDescription program{
        "recupdate",
        "",
        "Merges the players' transaction files into the permanent student records.\n"
        "\n"
        "Run it after the laboratory closes, in the directory that is the root of the\n"
        "server drive O: (or give --drive O=DIR). It takes no arguments. Players may\n"
        "go on writing meanwhile: a session still in progress (no logout line, and a\n"
        "line written within two hours) waits for a later run; one that ended without\n"
        "its logout is claimed (renamed to .RCK) before it is merged, and reported.\n"
        "\n"
        "files (on O:):\n"
        "  \\TARVO\\TRANSACT\\ROLL           roll book: the students whose files are merged\n"
        "  \\TARVO\\TRANSACT\\*.REC          transaction files, deleted once merged\n"
        "  \\TARVO\\TRANSACT\\*.RCK          claimed by a run that stopped: the next takes them\n"
        "  \\TARVO\\TRANSACT\\RECUPDAT.*.$$$ work files of a large run, removed at its end\n"
        "  \\TARVO\\RECORDS\\<id>            permanent student records, updated in place\n"
        "  \\TARVO\\RECORDS\\ERRORS\\ERROR.LOG  a report of every file with problems\n"
        "  \\TARVO\\RECORDS\\ERRORS\\*.REC    the transaction files that had problems\n"
        "\n"
        "exit status: 0 after a complete run, 1 when the run stopped early,\n"
        "2 for a malformed command line.\n",
        machine::OptionStyle::double_dash,
        {},
        {std::string(records::transaction_directory), std::string(records::records_directory)}};
    return machine::start_tool(argc, argv, program,
                               [](const machine::ParsedCommandLine& command_line) {
                                   // run_recupdate does not look at the arguments it is given, so
                                   // nothing past this point reports a surplus one.
                                   return tools::run_recupdate(command_line.arguments,
                                                               work_memory(), std::cout, std::cerr);
                               });
}
