/*
 * Starts tbdump from the command line: takes out the tool's own flag, describes the program for
 * the shared start-up code, and passes the remaining arguments to run_tbdump with the character
 * set the flag chose. The exit status comes back through start_tool.
 */
#include <iostream>

#include "common/host/tool_start.h"
#include "tools/tbdump/tbdump.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    // --russian is the tool's own: the bytes are shown in the Cyrillic font.
    bool russian = false;
    // Comes before start_tool, which gets this list and not argv, so the flag is not taken for a
    // taskbase name.
    std::vector<char*> arguments = machine::without_flag(argc, argv, "--russian", russian);
    const machine::ProgramDescription program{
        "tbdump",
        "[--russian] TASKBASE...",
        "Lists a taskbase: its task count and index, then each task as a task line\n"
        "with its options and its body lines, in the lesson-script syntax that\n"
        "tbpack packs again. Lines beginning with % are comments: each task's raw\n"
        "index entry (options word in hexadecimal, counts, body offset).\n"
        "\n"
        "TASKBASE    DOS paths on the drives or host paths\n"
        "--russian   show the bytes as the Russian edition's Cyrillic font (the\n"
        "            listing is UTF-8: code page 437 without this)\n"
        "\n"
        "exit status: 0, 1 when a file cannot be read or is no taskbase,\n"
        "2 for a malformed command line.\n",
        machine::OptionStyle::double_dash,
        {}};
    // The callback captures by reference; program and russian live in main until start_tool
    // returns.
    return machine::start_tool(
        arguments, program, [&](const machine::ParsedCommandLine& command_line) {
            if (command_line.arguments.empty()) {
                return machine::usage_error(program, "name the taskbases to list");
            }
            machine::CharacterSet set =
                russian ? machine::CharacterSet::cyrillic : machine::CharacterSet::cp437;
            return tools::tbdump::run_tbdump(command_line.arguments, set, std::cout, std::cerr);
        });
}
