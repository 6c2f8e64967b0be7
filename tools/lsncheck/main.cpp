#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "common/machine/host_machine.h"
#include "common/machine/program_start.h"
#include "tools/lsncheck/lsncheck.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    // --russian is the tool's own: checks for rplayer.
    tools::lsncheck::CheckOptions options;
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--russian") == 0) {
            options.edition = player::Edition::russian;
        } else {
            kept.push_back(argv[i]);
        }
    }
    machine::ParsedCommandLine command_line;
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
        "cut by the 255-character limit, lines wider than their window, and\n"
        "characters the edition cannot show.\n"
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
    if (auto status = machine::take_standard_options(static_cast<int>(kept.size()), kept.data(),
                                                     program, command_line)) {
        return *status;
    }
    std::string error;
    if (!machine::install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "lsncheck: %s\n", error.c_str());
        return 2;
    }
    if (command_line.arguments.empty()) {
        return machine::usage_error(program, "name the lesson scripts to check");
    }
    return tools::lsncheck::run_lsncheck(command_line.arguments, options, std::cout, std::cerr);
}
