/*
 * Takes either edition of the player from its command line to its exit status. The edition is set
 * first, as later steps and the opening of lessons read it. Drives, texts and the font directory
 * are prepared before the terminal opens, and a failure among the drives or texts returns early
 * with a message on standard error. One Session then runs: signed in when no lesson is named, or a
 * single lesson when one is. Sound and terminal are closed in the reverse order of their opening.
 */
#include "player/session/player_main.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/host/host_machine.h"
#include "common/host/host_sound.h"
#include "common/host/program_start.h"
#include "common/host/tool_start.h"
#include "common/machine/font_loader.h"
#include "common/machine/lesson_argument.h"
#include "common/records/record_paths.h"
#include "lesson/edition.h"
#include "player/menus/string_file.h"
#include "player/session/player_description.h"
#include "player/session/session.h"

namespace tarvo::player {

namespace {

machine::CharacterSet character_set_of(Edition edition) {
    return edition == Edition::russian ? machine::CharacterSet::cyrillic
                                       : machine::CharacterSet::cp437;
}

// The directory of the player's own program file, where its default string
// file is installed.
std::string program_directory(const char* argv0) {
    std::error_code error;
    // The link names the running binary however it was started. The fallback resolves argv0
    // against the working directory, so a bare command name would give that directory.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = std::filesystem::absolute(argv0 ? argv0 : "", error);
    return self.parent_path().string();
}

// The font loader's files lie beside the string file: beside the program in
// a build tree, in the data directory of an installed player.
std::string font_directory_of(const std::string& program_directory) {
    std::error_code error;
    std::string installed = program_directory + "/../share/tarvo";
    // Files beside the program win. From /usr/bin the other candidate is /usr/bin/../share/tarvo;
    // when neither place has the font, the program's own directory is returned.
    if (!std::filesystem::exists(program_directory + "/cyrillic.vga", error) &&
        std::filesystem::exists(installed + "/cyrillic.vga", error)) {
        return installed;
    }
    return program_directory;
}

// The general edition's texts, before the screen is touched: false (with the
// message on the standard error stream) when the string file is unusable.
bool load_screen_texts(const char* argv0) {
    std::string path = find_string_file(program_directory(argv0));
    StringFileResult loaded = load_strings(path);
    if (!loaded.loaded) {
        std::fprintf(stderr, "EXT_STRING ERROR: %s.\n", loaded.error.c_str());
        return false;
    }
    load_key_table();
    return true;
}

}  // namespace

int player_main(Edition edition, int argc, char** argv) {
    set_current_edition(edition);
    const machine::ProgramDescription description = player_description(edition);
    const std::string& program = description.name;
    machine::ParsedCommandLine command_line;
    // The test is whether a status is present, not its value, so a status of 0 ends the program
    // here too.
    if (auto status = machine::take_standard_options(argc, argv, description, command_line)) {
        return *status;
    }
    if (command_line.arguments.size() > 1) {
        return machine::usage_error(description, "one lesson at a time, not " +
                                                     std::to_string(command_line.arguments.size()));
    }
    const machine::HostOptions& options = command_line.options;
    std::string error;
    if (!machine::install_host_drives(options, error)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 2;
    }
    if (options.check_keys) return machine::run_check_keys(options, character_set_of(edition));
    // Only the signed-in session has to pass this check; a lesson named on the command line runs
    // without sign-in or records.
    if (command_line.arguments.empty() &&
        !machine::in_laboratory(program, {std::string(records::transaction_directory)}))
        return 1;

    if (edition == Edition::general && !load_screen_texts(argc > 0 ? argv[0] : nullptr)) return 1;
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    machine::set_font_directory(font_directory_of(program_directory(argv0)));
    if (!machine::open_host_terminal(options, character_set_of(edition), error)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 2;
    }
    machine::install_sound_device(machine::make_host_sound_device(options.sound_device));
    Session session;
    if (command_line.arguments.empty()) {
        run_signed_in_session(session);
        leave_player(session);
    } else {
        // No leave_player on this branch: run_single_lesson closes the windows itself and there is
        // no logout line to write.
        run_single_lesson(session,
                          machine::lesson_argument_dos_path(command_line.arguments.front()));
    }
    machine::install_sound_device(nullptr);
    machine::close_host_terminal();
    return 0;
}

}  // namespace tarvo::player
