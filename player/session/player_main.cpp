#include "player/session/player_main.h"

#include <cstdio>
#include <string>

#include "common/machine/host_machine.h"
#include "common/machine/host_options.h"
#include "player/session/edition.h"

namespace tarvo::player {

namespace {

constexpr const char* version_text = "TARVO lesson player 0.1";

machine::CharacterSet character_set_of(Edition edition) {
    return edition == Edition::russian ? machine::CharacterSet::cyrillic
                                       : machine::CharacterSet::cp437;
}

}  // namespace

int player_main(Edition edition, int argc, char** argv) {
    set_current_edition(edition);
    const std::string program = edition == Edition::russian ? "rplayer" : "player";
    machine::ParsedCommandLine command_line = machine::parse_host_options(argc, argv);
    if (!command_line.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), command_line.error.c_str());
        return 2;
    }
    const machine::HostOptions& options = command_line.options;
    if (options.help) {
        std::fputs(machine::host_options_help(program, "[LESSON.LSN]").c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s (%s edition)\n", version_text,
                    edition == Edition::russian ? "Russian" : "general");
        return 0;
    }
    std::string error;
    if (!machine::install_host_drives(options, error)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 2;
    }
    if (options.check_keys) return machine::run_check_keys(options, character_set_of(edition));

    // The session's first pass starts the screen here with start_screen()
    // (player/screen/windows.h): the video initialisation, then the window
    // system's, then prepare_panic_screen().
    std::fprintf(stderr, "%s: the lesson player is not built yet; try --check-keys\n",
                 program.c_str());
    return 1;
}

}  // namespace tarvo::player
