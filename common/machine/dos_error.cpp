/*
 * Turns a DOS error code into its standard English text by searching a small table from the start.
 * The result points to a string literal, so it stays valid for the whole run and the caller must
 * not free it.
 */
#include "common/machine/dos_error.h"

#include <array>
#include <utility>

namespace tarvo::machine {

namespace {

// The standard texts of the DOS extended error codes this layer answers.
constexpr std::array<std::pair<DosError, const char*>, 13> error_texts = {{
    {DosError::none, "No error"},
    {DosError::file_not_found, "File not found"},
    {DosError::path_not_found, "Path not found"},
    {DosError::too_many_open_files, "Too many open files"},
    {DosError::access_denied, "Access denied"},
    {DosError::invalid_drive, "Invalid drive"},
    {DosError::current_directory, "Attempt to remove current directory"},
    {DosError::not_same_device, "Not same device"},
    {DosError::no_more_files, "No more files"},
    {DosError::drive_not_ready, "Drive not ready"},
    {DosError::io_error, "I/O error"},
    {DosError::disk_full, "Disk full"},
    {DosError::file_exists, "File exists"},
}};

}  // namespace

const char* dos_error_text(DosError error) {
    for (const auto& [code, text] : error_texts) {
        if (code == error) return text;
    }
    // Reached by a value the table doesn't list, so callers can print the result without testing
    // for null.
    return "General failure";
}

}  // namespace tarvo::machine
