#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "common/machine/host_machine.h"
#include "common/machine/program_start.h"
#include "tools/tbdump/tbdump.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    // --russian is the tool's own: the bytes are shown in the Cyrillic font.
    machine::CharacterSet set = machine::CharacterSet::cp437;
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--russian") == 0) {
            set = machine::CharacterSet::cyrillic;
        } else {
            kept.push_back(argv[i]);
        }
    }
    machine::ParsedCommandLine command_line;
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
    if (auto status = machine::take_standard_options(static_cast<int>(kept.size()), kept.data(),
                                                     program, command_line)) {
        return *status;
    }
    std::string error;
    if (!machine::install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "tbdump: %s\n", error.c_str());
        return 2;
    }
    if (command_line.arguments.empty()) {
        return machine::usage_error(program, "name the taskbases to list");
    }
    return tools::tbdump::run_tbdump(command_line.arguments, set, std::cout, std::cerr);
}
