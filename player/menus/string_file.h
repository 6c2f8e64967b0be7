#pragma once
// The general edition's external string file: every screen text by number,
// read once at start-up, before the screen is taken over, into the string
// table of player/base/ui_strings.h.

#include <string>
#include <string_view>

#include "player/base/ui_strings.h"

namespace tarvo::player {

struct StringFileResult {
    bool loaded = false;
    std::string error;  // the message for "EXT_STRING ERROR: %s.\n" when not loaded
    int strings_found = 0;
};

// Loads `path` (a host path: the file is found before any drive is in use)
// into the string table.
StringFileResult load_strings(const std::string& path);
// Loads from bytes already read (the same rules; for tests and callers that
// have the file).
StringFileResult load_strings_from_bytes(std::string_view bytes);

// Checks the composition lines, warning on the standard output, and builds
// the table the answer editor uses.
void load_key_table();

// Where the player looks for its string file: "userint.ini" in the current
// directory when it can be opened, otherwise beside the program file (or,
// for an installed player, in the data directory share/tarvo next to its
// bin directory).
std::string find_string_file(const std::string& program_directory);

}  // namespace tarvo::player
