// Placeholder for the drive layer until it lands.
#include "common/machine/dos_files.h"
#include "common/machine/drives.h"
#include "common/machine/find_file.h"
#include "common/machine/host_machine.h"

namespace tarvo::machine {

const char* dos_error_text(DosError) { return "Error"; }
DriveTable& drive_table() {
    static DriveTable table;
    return table;
}
// Mapping fails for any letter, in agreement with is_mapped, host_root and select_drive, which
// report no drive at all.
bool DriveTable::map(char, const std::filesystem::path&) { return false; }
bool DriveTable::select_drive(char) { return false; }
// Clears `out` and reports success, so a caller sees the form that stands for the root.
DosError DriveTable::current_directory(char, std::string& out) const {
    out.clear();
    return DosError::none;
}
DosError DriveTable::change_directory(std::string_view) { return DosError::path_not_found; }
// Succeeds without mapping anything and leaves the error text alone, so start-up can go on with no
// drives.
bool install_host_drives(const HostOptions&, std::string&) { return true; }
bool find_file(const char*, std::string& name, std::uint16_t&) {
    name.clear();
    return false;
}

}  // namespace tarvo::machine

namespace tarvo::machine {
void DriveTable::unmap_all() {}
bool DriveTable::is_mapped(char) const { return false; }
std::optional<std::filesystem::path> DriveTable::host_root(char) const { return std::nullopt; }
// A default result has no error but an empty host path and `exists` false, so `error` alone does
// not show that a path was found.
ResolvedPath DriveTable::resolve(std::string_view) const { return {}; }
}  // namespace tarvo::machine
