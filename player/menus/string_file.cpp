/*
 * Reads a numbered string file and builds from it the tables the player uses. load_strings() reads
 * the whole file and passes its converted bytes to load_strings_from_bytes(), which parses the
 * count line, splits and decodes the rest and hands the result to set_ui_strings().
 * load_key_table() makes a composition table from three of those strings, so it has to run after a
 * load. find_string_file() only picks the path.
 */
#include "player/menus/string_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "common/machine/person_text.h"
#include "player/base/ui_text.h"

namespace tarvo::player {

namespace {

// The count line is read like a 130-byte fgets: up to and including its line
// feed, and no further than 129 bytes.
constexpr std::size_t count_line_buffer = 130;

// "250 J" gives count 250 and mode J; "250" alone is valid too and keeps the blank mode. A line
// without a leading number stays invalid.
struct CountLine {
    bool valid = false;
    long count = 0;
    char mode = ' ';
};

// "%ld %1s" over the count line.
CountLine parse_count_line(std::string_view line) {
    CountLine parsed;
    std::size_t i = 0;
    auto is_space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (i < line.size() && is_space(line[i])) ++i;
    std::size_t number_start = i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
    std::size_t digits_start = i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i == digits_start) return parsed;
    parsed.valid = true;
    parsed.count =
        std::strtol(std::string(line.substr(number_start, i - number_start)).c_str(), nullptr, 10);
    while (i < line.size() && is_space(line[i])) ++i;
    if (i < line.size()) parsed.mode = line[i];
    return parsed;
}

bool starts_double_byte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool is_octal(char c) {
    return c >= '0' && c <= '7';
}

// Decodes the escape whose backslash is at `i`; returns the index after it.
std::size_t decode_escape(std::string_view block, std::size_t i, std::string& out) {
    // A backslash that ends the block has nothing to escape and is kept.
    if (i + 1 >= block.size()) {
        out += '\\';
        return i + 1;
    }
    char c = block[i + 1];
    if (is_octal(c)) {
        int value = 0;
        std::size_t j = i + 1;
        for (int digits = 0; digits < 3 && j < block.size() && is_octal(block[j]); ++digits, ++j) {
            value = value * 8 + (block[j] - '0');
        }
        // At most three octal digits are taken and the low eight bits kept: \101 gives 65, while
        // \777 is 511 and gives 255.
        out += static_cast<char>(value & 0xFF);
        return j;
    }
    switch (c) {
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        // An unknown escape stands for its own character, which is how a double backslash gives
        // one. A backslash before a CR LF also ends here: the carriage return is kept as text, so
        // the string goes on over the break.
        default: out += c; break;
    }
    return i + 2;
}

// Splits the block after the count line into at most `count` strings.
std::vector<std::string> split_strings(std::string_view block, long count, bool double_byte) {
    std::vector<std::string> strings;
    if (count <= 0) return strings;
    // One string is open from the start, so a positive count yields at least one string, even from
    // an empty block.
    strings.emplace_back();
    std::size_t i = 0;
    while (i < block.size()) {
        unsigned char c = static_cast<unsigned char>(block[i]);
        if (c == '\r' && i + 1 < block.size() && block[i + 1] == '\n') {
            // With a count of 2, the lines A, B and C give A and B, and the rest is ignored. Fewer
            // strings than the count is no error; strings_found tells the caller.
            if (static_cast<long>(strings.size()) >= count) break;  // the last string is complete
            strings.emplace_back();
            i += 2;
        } else if (double_byte && starts_double_byte(c)) {
            strings.back() += block.substr(i, 2);  // the second byte is never interpreted
            i += 2;
        } else if (c == '\\') {
            i = decode_escape(block, i, strings.back());
        } else {
            strings.back() += static_cast<char>(c);
            ++i;
        }
    }
    return strings;
}

}  // namespace

StringFileResult load_strings_from_bytes(std::string_view bytes) {
    StringFileResult result;
    std::size_t line_end = bytes.find('\n');
    std::size_t count_length = line_end == std::string_view::npos ? bytes.size() : line_end + 1;
    // Whatever follows the 129th byte of an overlong count line is not dropped but begins the
    // first string.
    if (count_length > count_line_buffer - 1) count_length = count_line_buffer - 1;
    CountLine count_line = parse_count_line(bytes.substr(0, count_length));
    // Returning here leaves the string table as it was.
    if (count_length == 0 || !count_line.valid) {
        result.error = "Cannot read string count";
        return result;
    }
    bool double_byte = count_line.mode == 'J' || count_line.mode == 'j';
    std::vector<std::string> strings =
        split_strings(bytes.substr(count_length), count_line.count, double_byte);
    result.loaded = true;
    // The size has to be taken before the vector is moved away.
    result.strings_found = static_cast<int>(strings.size());
    set_ui_strings(std::move(strings));
    return result;
}

StringFileResult load_strings(const std::string& path) {
    // Binary mode keeps the CR LF pairs that split_strings() looks for.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, "Cannot read the string file " + path, 0};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {false, "Cannot read the string file " + path, 0};
    // The string file belongs to the general edition: code page 437.
    return load_strings_from_bytes(machine::person_text_in(bytes, machine::CharacterSet::cp437));
}

void load_key_table() {
    auto file_string = [](UiText name) -> const std::string& {
        return ui_string(ui_text_string_number(name));
    };
    const std::string& bases = file_string(UiText::composition_base_letters);
    const std::string& digits = file_string(UiText::composition_keys);
    const std::string& composed = file_string(UiText::composition_composed_letters);
    std::size_t n = bases.size();
    if (digits.size() != n || composed.size() != n) {
        std::fputs("Error in lines 85-87 in file userint.ini\n", stdout);
    }
    if (n > max_composition_positions) {
        std::fputs("Only 60 values are allowed in userint.key file\n", stdout);
    }
    CompositionTable composition;
    composition.base_letters = bases;
    composition.composed_letters = composed;
    // A length mismatch only warns above. Taking the smallest value keeps the loop inside all
    // three strings and the limit: lengths 10, 9 and 10 give 9 positions.
    std::size_t positions = std::min(
        {n, digits.size(), composed.size(), static_cast<std::size_t>(max_composition_positions)});
    for (std::size_t i = 0; i < positions; ++i) {
        char digit = digits[i];
        // '1' to '4' give 0x3B to 0x3E; any other character, not only '5', gives 0x3F.
        composition.scan_codes[i] = digit >= '1' && digit <= '4'
                                        ? static_cast<std::uint8_t>(0x3B + (digit - '1'))
                                        : std::uint8_t{0x3F};
    }
    composition.positions = static_cast<int>(positions);
    set_composition_table(composition);
}

std::string find_string_file(const std::string& program_directory) {
    if (std::ifstream("userint.ini", std::ios::binary)) return "userint.ini";
    // Beside the program in a build tree; an installed player keeps it in
    // its data directory.
    std::string beside = program_directory + "/userint.ini";
    std::string installed = program_directory + "/../share/tarvo/userint.ini";
    // The installed path is chosen only if it opens and the one beside the program does not. If
    // neither opens, the path beside the program is returned, and load_strings() names it in its
    // error.
    if (!std::ifstream(beside, std::ios::binary) && std::ifstream(installed, std::ios::binary)) {
        return installed;
    }
    return beside;
}

}  // namespace tarvo::player
