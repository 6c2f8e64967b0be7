#pragma once
// The host options every program takes before its own arguments.

#include <string>
#include <utility>
#include <vector>

namespace tarvo::machine {

struct HostOptions {
    std::vector<std::pair<char, std::string>> drives;  // --drive X=DIR, in order
    int display_type = -1;                             // --display TYPE, -1 = from the terminal
    bool check_keys = false;
    bool help = false;
    bool version = false;
    std::string printer = "lpr";           // --printer CMD (stureport)
    std::string sound_device = "default";  // --sound PCM: the ALSA device, "none" for silence
};

struct ParsedCommandLine {
    HostOptions options;
    std::vector<std::string> arguments;  // the program's own, host options removed
    std::string error;                   // empty when the command line is well formed
};

// Which of the program's own arguments look like options it does not know.
enum class OptionStyle {
    double_dash,  // the tools: an argument beginning with `--`
    any_dash,     // the player: an argument beginning with `-`
};

// Host options come first; `--` ends them. Before a `--`, an argument in
// the style of an option that is not a host option is a usage error.
ParsedCommandLine parse_host_options(int argc, char** argv,
                                     OptionStyle style = OptionStyle::double_dash);

// The text of --help for a program, listing the host options.
std::string host_options_help(const std::string& program, const std::string& usage);

}  // namespace tarvo::machine
