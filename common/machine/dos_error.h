#pragma once
// DOS error codes as the services of this layer answer them.

namespace tarvo::machine {

enum class DosError {
    none = 0,
    file_not_found = 2,
    path_not_found = 3,
    too_many_open_files = 4,
    access_denied = 5,
    invalid_drive = 15,
    current_directory = 16,  // an attempt to remove the current directory
    not_same_device = 17,
    no_more_files = 18,
    drive_not_ready = 21,
    io_error = 31,  // the general failure DOS gives for a device fault
    disk_full = 39,
    file_exists = 80,
};

// A full disk or a failing device: nothing about one file, so a batch run
// that meets it stops rather than go on with every other file alike.
inline bool is_device_failure(DosError error) {
    return error == DosError::disk_full || error == DosError::io_error;
}

// "File not found" and so on: the standard system error text.
const char* dos_error_text(DosError error);

}  // namespace tarvo::machine
