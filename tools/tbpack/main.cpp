#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "common/machine/host_machine.h"
#include "common/machine/program_start.h"
#include "tools/tbpack/tbpack.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    // --russian is the tool's own: the source is read for rplayer.
    player::Edition edition = player::Edition::general;
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--russian") == 0) {
            edition = player::Edition::russian;
        } else {
            kept.push_back(argv[i]);
        }
    }
    machine::ParsedCommandLine command_line;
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
    if (auto status = machine::take_standard_options(static_cast<int>(kept.size()), kept.data(),
                                                     program, command_line)) {
        return *status;
    }
    std::string error;
    if (!machine::install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "tbpack: %s\n", error.c_str());
        return 2;
    }
    if (command_line.arguments.size() != 2) {
        return machine::usage_error(program, "name the source and the taskbase");
    }
    return tools::tbpack::run_tbpack(command_line.arguments, edition, std::cout, std::cerr);
}
