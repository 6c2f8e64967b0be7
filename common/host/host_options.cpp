/*
 * Splits a command line into host options and the program's own arguments, and supplies the
 * matching help text. parse_host_options makes two passes over one shared index: the first
 * consumes host options, with parse_drive and parse_display checking their values, and the second
 * collects what remains. The first error ends parsing with `error` set and the result partly
 * filled, so callers look at `error` before using the rest.
 */
#include "common/host/host_options.h"

#include <cctype>
#include <cstdlib>

namespace tarvo::machine {

namespace {

// Needs a letter, '=' and at least one character of directory: "c=/tmp" gives 'C' and "/tmp",
// while "c=" is refused. Whether the directory exists is not checked here.
bool parse_drive(const std::string& value, HostOptions& options) {
    if (value.size() < 3 || value[1] != '=' ||
        !std::isalpha(static_cast<unsigned char>(value[0]))) {
        return false;
    }
    options.drives.emplace_back(
        static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))), value.substr(2));
    return true;
}

// Exactly one digit from 0 to 5, so "05" is refused; on refusal the display type keeps its earlier
// value.
bool parse_display(const std::string& value, HostOptions& options) {
    if (value.size() != 1 || value[0] < '0' || value[0] > '5') return false;
    options.display_type = value[0] - '0';
    return true;
}

}  // namespace

ParsedCommandLine parse_host_options(int argc, char** argv, OptionStyle style) {
    ParsedCommandLine parsed;
    int index = 1;
    bool options_ended = false;
    for (; index < argc; ++index) {
        std::string option = argv[index];
        auto value_of = [&](const char* name) -> const char* {
            if (index + 1 >= argc) {
                parsed.error = std::string(name) + " needs a value";
                return nullptr;
            }
            // Advances the outer loop's index, so the value is not read again as an option.
            // Whatever comes next is taken, even a word with dashes: "--sound --help" names a
            // device "--help".
            return argv[++index];
        };
        if (option == "--") {
            // Steps past the "--" itself; everything after it is then kept as it stands.
            ++index;
            options_ended = true;
            break;
        } else if (option == "--help") {
            parsed.options.help = true;
        } else if (option == "--version") {
            parsed.options.version = true;
        } else if (option == "--check-keys") {
            parsed.options.check_keys = true;
        } else if (option == "--drive") {
            const char* value = value_of("--drive");
            if (!value) return parsed;
            if (!parse_drive(value, parsed.options)) {
                parsed.error = "--drive wants X=DIRECTORY, not '" + std::string(value) + "'";
                return parsed;
            }
        } else if (option == "--display") {
            const char* value = value_of("--display");
            if (!value) return parsed;
            if (!parse_display(value, parsed.options)) {
                parsed.error = "--display wants a display type from 0 to 5";
                return parsed;
            }
        } else if (option == "--sound") {
            const char* value = value_of("--sound");
            if (!value) return parsed;
            parsed.options.sound_device = value;
        } else if (option == "--printer") {
            const char* value = value_of("--printer");
            if (!value) return parsed;
            parsed.options.printer = value;
        } else {
            // An unknown option also ends this pass, and the second pass reports it because the
            // index still points at it.
            break;  // the program's own arguments start here
        }
    }
    for (; index < argc; ++index) {
        std::string argument = argv[index];
        // Host options are no longer recognised here, so "lesson --help" is an error. One "--"
        // among the arguments is dropped and ends the check: "lesson -- -x" yields "lesson" and
        // "-x". A further "--" is kept as an argument.
        if (!options_ended) {
            if (argument == "--") {
                options_ended = true;
                continue;
            }
            // A lone "-" passes as an argument in both styles. "-x" is an error under any_dash but
            // an ordinary argument under double_dash.
            bool looks_like_option = style == OptionStyle::any_dash
                                         ? argument.size() > 1 && argument[0] == '-'
                                         : argument.size() > 2 && argument.starts_with("--");
            if (looks_like_option) {
                parsed.error = "unknown option '" + argument + "'";
                return parsed;
            }
        }
        parsed.arguments.push_back(std::move(argument));
    }
    return parsed;
}

std::string host_options_help(const std::string& program, const std::string& usage) {
    return "usage: " + program + " [host options] " + usage +
           "\n"
           "\n"
           "host options:\n"
           "  --drive X=DIR    map drive letter X to directory DIR (repeatable);\n"
           "                   by default the start directory is the root of O:\n"
           "  --display TYPE   force display type 0 to 5 (0 MDA, 1 CGA, 2 EGA mono,\n"
           "                   3 EGA colour, 4 VGA mono, 5 VGA colour)\n"
           "  --check-keys     show the key word of every key pressed (Esc twice ends)\n"
           "  --printer CMD    the command stureport's printer device feeds (default lpr)\n"
           "  --sound PCM      the ALSA device the player's sound goes to (default\n"
           "                   \"default\"; \"none\": no sound)\n"
           "  --help           show this text\n"
           "  --version        show the version\n"
           "  --               end of host options\n";
}

}  // namespace tarvo::machine
