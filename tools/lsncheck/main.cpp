/*
 * Starts the checker from the command line. It takes --russian out of the arguments, then gives
 * the rest to start_tool together with the usage text and a callback. The callback turns the
 * parsed line into CheckOptions and calls run_lsncheck, with diagnostics going to standard output
 * and read failures to standard error.
 */
#include <iostream>

#include "common/host/tool_start.h"
#include "tools/lsncheck/lsncheck.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    // --russian is the tool's own: checks for rplayer.
    bool russian = false;
    // This has to come before start_tool, which is given only the remaining arguments. The
    // callback reads `russian` later.
    std::vector<char*> arguments = machine::without_flag(argc, argv, "--russian", russian);
    // The text repeats facts kept elsewhere, such as the limit of six alternatives, the example
    // markers and the exit statuses, so a change to the checks must be made here as well.
    const machine::ProgramDescription program{
        "lsncheck",
        "[--russian] LESSON.LSN...",
        "Checks lesson scripts for what the player would pass over in silence, and\n"
        "judges the scripts' example answers with the player's own matcher.\n"
        "\n"
        "Messages read FILE:LINE:COLUMN: error|warning: TEXT. It reports unknown\n"
        "option and directive keywords and those the prefix rule reads as others\n"
        "(<NOCASE> as NOC), option lines without '<', unclosed directives, unbalanced\n"
        "braces and sets, more than six alternatives, feedback lines before any\n"
        "answer, tasks without a question or a right answer, task names that INS,\n"
        "ADD, DEL and RAND cannot find, missing GLUE taskbases and IM files, lines\n"
        "cut by the 255-character limit, lines wider than their window,\n"
        "characters the edition cannot show (a script written for the other edition\n"
        "is told once, with the option to use), and tasks whose COMP heading, the\n"
        "task name, is one of their right answers.\n"
        "\n"
        "Example answers are comment lines of a task:\n"
        "  %+ answer               must be judged right\n"
        "  %- answer               must not be judged right\n"
        "  %? answer => feedback   must get this feedback (its first line)\n"
        "\n"
        "--russian      check for the Russian edition (rplayer): its character set\n"
        "               and letter classes\n"
        "LESSON.LSN     DOS paths on the drives or host paths; taskbases and imported\n"
        "               files are looked for beside each lesson\n"
        "\n"
        "exit status: 0 without errors (warnings allowed), 1 with errors,\n"
        "2 for a malformed command line.\n",
        machine::OptionStyle::double_dash,
        {}};
    // The callback holds `program` and `russian` by reference, which works because both live in
    // main() until start_tool returns.
    return machine::start_tool(
        arguments, program, [&](const machine::ParsedCommandLine& command_line) {
            if (command_line.arguments.empty()) {
                return machine::usage_error(program, "name the lesson scripts to check");
            }
            tools::lsncheck::CheckOptions options;
            // Without the flag the edition stays at the default of CheckOptions, the general one.
            if (russian) options.edition = player::Edition::russian;
            return tools::lsncheck::run_lsncheck(command_line.arguments, options, std::cout,
                                                 std::cerr);
        });
}
