// The drive table of the host machine, from the --drive options.
#include <filesystem>

#include "common/host/host_machine.h"
#include "common/machine/drives.h"

namespace tarvo::machine {

// Stops at the first bad option; a false return leaves the mappings made before it in the table.
bool install_host_drives(const HostOptions& options, std::string& error) {
    namespace fs = std::filesystem;
    DriveTable& table = drive_table();
    table.unmap_all();
    std::error_code failure;
    fs::path start = fs::current_path(failure);
    if (!failure) table.map('O', start);
    for (const auto& [letter, directory] : options.drives) {
        std::string option = std::string("--drive ") + letter + "=" + directory;
        std::error_code status;
        // Tested before the letter, so a missing directory is the error reported when both are
        // wrong. The error_code form keeps a failed lookup from throwing.
        if (directory.empty() || !fs::is_directory(directory, status)) {
            error = option + ": no such directory";
            return false;
        }
        if (!table.map(letter, directory)) {
            error = option + ": not a drive letter";
            return false;
        }
    }
    // `failure` tells why current_path failed, in which case the start directory was never mapped
    // to O:.
    if (!table.select_drive('O')) {
        error = "the start directory cannot be the root of O: (" + failure.message() + ")";
        return false;
    }
    return true;
}

}  // namespace tarvo::machine
