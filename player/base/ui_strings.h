#pragma once
// The string table every layer reads its screen texts from: the general
// edition's string file fills it at start-up (player/menus/string_file.h),
// the Russian edition leaves it empty.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::player {

// The highest string number the player uses.
inline constexpr int last_used_string = 93;
// Strings after this one came with the lesson sound: a string file written
// before has not got them, and the built-in text shows in their place.
inline constexpr int last_string_of_older_files = 86;

// String `number`, escapes decoded; a string the file lacks reads as empty.
const std::string& ui_string(int number);
// How many strings the table holds.
int ui_string_count();
// Replaces the whole table (tests, and the Russian edition which has none).
void set_ui_strings(std::vector<std::string> strings);

// Back to program start: no strings and no composition table.
void reset_ui_strings();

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

// The table the answer editor uses, built by load_key_table().
const CompositionTable& composition_table();
void set_composition_table(CompositionTable table);

}  // namespace tarvo::player
