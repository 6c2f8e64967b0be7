#include "common/host/tool_start.h"

#include <cstdio>
#include <new>
#include <string>

#include "common/host/host_machine.h"
#include "common/machine/dos_directory.h"
#include "common/machine/drives.h"
#include "common/machine/machine.h"

namespace tarvo::machine {

int start_tool(int argc, char** argv, const ProgramDescription& program, const ToolRun& run) {
    ParsedCommandLine command_line;
    if (auto status = take_standard_options(argc, argv, program, command_line)) return *status;
    std::string error;
    if (!install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(), error.c_str());
        return 2;
    }
    if (!in_laboratory(program)) return 1;
    // A tool has no edition of its own: each UTF-8 file a person wrote is
    // read in the set that shows its letters.
    the_machine().character_set_per_file = true;
    // What a tool keeps grows with the laboratory (every student of a huge
    // roll book): running out of memory ends it with a word, never an
    // abort. Every file it writes survives an end at any point.
    try {
        return run(command_line);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr,
                     "%s: not enough memory for this laboratory (the roll book or the "
                     "records are larger than this machine allows); nothing more was done\n",
                     program.name.c_str());
        return 1;
    }
}

bool in_laboratory(const ProgramDescription& program) {
    return in_laboratory(program.name, program.laboratory);
}

bool in_laboratory(const std::string& program, const std::vector<std::string>& directories) {
    constexpr char server_drive = 'O';
    for (const std::string& directory : directories) {
        std::string path = std::string(1, server_drive) + ":" + directory;
        if (DosDirectory::open(path)) continue;
        std::optional<std::filesystem::path> root = drive_table().host_root(server_drive);
        std::fprintf(stderr,
                     "%s: %s (drive %c:) is not a TARVO laboratory: it has no %s directory.\n"
                     "Start %s in the laboratory's root directory, or give --drive %c=DIR.\n",
                     program.c_str(), root ? root->c_str() : "the server drive", server_drive,
                     directory.c_str(), program.c_str(), server_drive);
        return false;
    }
    return true;
}

int start_tool(std::vector<char*>& arguments, const ProgramDescription& program,
               const ToolRun& run) {
    return start_tool(static_cast<int>(arguments.size()), arguments.data(), program, run);
}

std::vector<char*> without_flag(int argc, char** argv, std::string_view flag, bool& present) {
    present = false;
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && argv[i] == flag) {
            present = true;
        } else {
            kept.push_back(argv[i]);
        }
    }
    return kept;
}

}  // namespace tarvo::machine
