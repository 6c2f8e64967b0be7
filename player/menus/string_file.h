#pragma once
// The general edition's external string file: every screen text by number,
// read once at start-up, before the screen is taken over.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::player {

// The highest string number the player uses.
inline constexpr int last_used_string = 86;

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

// String `number`, escapes decoded; a string the file lacks reads as empty.
const std::string& ui_string(int number);
// Replaces the whole table (tests, and the Russian edition which has none).
void set_ui_strings(std::vector<std::string> strings);

// The accent composition settings carried by strings 83 to 85.
inline constexpr int max_composition_positions = 60;
struct CompositionTable {
    std::string base_letters;      // string 83
    std::string composed_letters;  // string 85
    // Scan code of F1 to F5 per position.
    std::array<std::uint8_t, max_composition_positions> scan_codes{};
    // Positions all three lines have, at most 60.
    int positions = 0;
};

// Checks the composition lines, warning on the standard output, and builds
// the table the answer editor uses.
void load_key_table();
const CompositionTable& composition_table();
void set_composition_table(CompositionTable table);

// Where the player looks for its string file: "userint.ini" in the current
// directory when it can be opened, otherwise beside the program file (or,
// for an installed player, in the data directory share/tarvo next to its
// bin directory).
std::string find_string_file(const std::string& program_directory);

}  // namespace tarvo::player
