/*
 * Starts tbpack from the command line: takes out the tool's own flag, describes the program for
 * the shared start-up code, and hands the two file names to run_tbpack with the edition the flag
 * chose. The exit status comes back through start_tool.
 */
#include <iostream>

#include "common/host/tool_start.h"
#include "tools/tbpack/tbpack.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    // --russian is the tool's own: the source is read for rplayer.
    bool russian = false;
    // Comes before start_tool, which gets this list and not argv, so the flag does not count as
    // one of the two file names.
    std::vector<char*> arguments = machine::without_flag(argc, argv, "--russian", russian);
    const machine::ProgramDescription program{
        "tbpack",
        "[--russian] SOURCE TASKBASE",
        "Packs tasks written in the lesson-script syntax into a taskbase, from which\n"
        "a lesson draws them by name (INS, ADD) or at random (RAND) after GLUE.\n"
        "\n"
        "SOURCE      tasks as in a lesson script: option lines (@) set the defaults,\n"
        "            each task line (#NAME <OPTIONS>) starts a task, and its !, /, ?,\n"
        "            +, - and & lines are its body. UTF-8 or the edition's bytes.\n"
        "TASKBASE    the taskbase to write (replaced in one step); put it beside the\n"
        "            lessons that glue it\n"
        "--russian   read the source for the Russian edition (its Cyrillic bytes)\n"
        "\n"
        "tbdump lists a taskbase again in this syntax.\n"
        "\n"
        "exit status: 0 when packed, 1 when the source cannot be read or the\n"
        "taskbase cannot be written, 2 for a malformed command line.\n",
        machine::OptionStyle::double_dash,
        {}};
    // The callback captures by reference; program and russian live in main until start_tool
    // returns.
    return machine::start_tool(
        arguments, program, [&](const machine::ParsedCommandLine& command_line) {
            // Exactly two names are accepted: the order alone tells the source from the taskbase
            // that gets replaced.
            if (command_line.arguments.size() != 2) {
                return machine::usage_error(program, "name the source and the taskbase");
            }
            // The edition governs both how the source bytes are converted and how the lesson
            // loader reads them.
            player::Edition edition = russian ? player::Edition::russian : player::Edition::general;
            return tools::tbpack::run_tbpack(command_line.arguments, edition, std::cout, std::cerr);
        });
}
