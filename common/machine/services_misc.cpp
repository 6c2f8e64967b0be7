// Tick clock, console input, blanks, current drive and directory, server check.
#include <cstdio>

#include "common/machine/clock.h"
#include "common/machine/drives.h"
#include "common/machine/keyboard.h"
#include "common/machine/report.h"
#include "common/machine/services.h"

namespace tarvo::machine {

// The host's tick clock is monotonic from the start; nothing to program.
void start_tick_clock() {}

std::uint32_t read_tick_clock() {
    return tick_count();
}

int read_key_raw() {
    return dos_read_char();
}

std::string& remove_blanks(std::string& text) {
    // The six characters are listed one by one, so the result does not depend on the locale and
    // bytes from 0x80 up stay in the text.
    std::erase_if(text, [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
    return text;
}

void current_drive(std::string& out) {
    out.assign(1, drive_table().current_drive());
    out += ':';
}

void parent_directory(std::string& path) {
    auto last = path.rfind('\\');
    // "\A\B" becomes "\A" and "\A" becomes ""; a path without a backslash is left as it is.
    if (last == std::string::npos) return;
    path.resize(last);
}

const std::string& current_lesson_directory() {
    static std::string result;
    std::string directory;
    DosError error = drive_table().current_directory(drive_table().current_drive(), directory);
    // A failure also gives "", the same value as the root, so the report is what tells the two
    // apart.
    if (error != DosError::none) {
        char message[160];
        std::snprintf(message, sizeof message, "Error in getting directory %d (dos %d) - %s",
                      static_cast<int>(error), static_cast<int>(error), dos_error_text(error));
        report_failure(message);
        result.clear();
        return result;
    }
    // The root may come as an empty string or as a lone backslash; both become "". Anything else
    // gets a backslash in front, so "A\B" turns into "\A\B".
    if (directory.empty() || directory == "\\") {
        result.clear();
    } else {
        result = "\\" + directory;
    }
    return result;
}

bool server_check(const std::string& path) {
    // On success the drive stays in the new directory; this is a change of state, not just a test.
    if (drive_table().change_directory(path) != DosError::none) {
        report_failure("TARVO cannot access the server");
        return false;
    }
    return true;
}

}  // namespace tarvo::machine
