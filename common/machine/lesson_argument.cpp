/*
 * Turns the lesson named by the user into a DOS path by trying the cheapest reading first: an
 * existing DOS file, then a host file below a mapped drive, and last a new drive mapped to the
 * file's directory. Each step that fails leads on to the next or hands the argument back
 * unchanged.
 */
#include "common/machine/lesson_argument.h"

#include <filesystem>
#include <optional>

#include "common/machine/drives.h"

namespace tarvo::machine {

namespace {

namespace fs = std::filesystem;

// The DOS path of `file` on a mapped drive whose directory holds it.
std::optional<std::string> on_a_mapped_drive(const fs::path& file) {
    DriveTable& table = drive_table();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::optional<fs::path> root = table.host_root(letter);
        if (!root) continue;
        std::error_code error;
        // `file` is already canonical, so the root must be too; a symbolic link in either would
        // spoil the purely textual comparison below.
        fs::path canonical_root = fs::canonical(*root, error);
        if (error) continue;
        fs::path relative = file.lexically_relative(canonical_root);
        // A root of `/a/b` and a file `/a/x` give `../x`, which lies outside the drive.
        if (relative.empty() || *relative.begin() == "..") continue;
        std::string dos = std::string(1, letter) + ":";
        for (const fs::path& name : relative) dos += "\\" + name.string();
        // The path built is looked up again, so a name the drive table cannot find in this form is
        // not returned.
        if (table.resolve(dos).exists) return dos;
    }
    return std::nullopt;
}

// A letter with no directory behind it, from D on (A to C are the PC's own).
std::optional<char> free_drive_letter() {
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if (!drive_table().is_mapped(letter)) return letter;
    }
    return std::nullopt;
}

}  // namespace

std::string lesson_argument_dos_path(const std::string& argument) {
    DriveTable& table = drive_table();
    ResolvedPath as_dos = table.resolve(argument);
    if (as_dos.error == DosError::none && as_dos.exists && !as_dos.is_directory) return argument;

    std::error_code error;
    fs::path file = fs::canonical(fs::path(argument), error);
    if (error || !fs::is_regular_file(file, error)) return argument;
    if (auto dos = on_a_mapped_drive(file)) return *dos;

    std::optional<char> letter = free_drive_letter();
    if (!letter || !table.map(*letter, file.parent_path()) || !table.select_drive(*letter)) {
        return argument;
    }
    // The new drive's root is the file's own directory, so `/tmp/l/a` on D becomes `D:\a`.
    return std::string(1, *letter) + ":\\" + file.filename().string();
}

}  // namespace tarvo::machine
