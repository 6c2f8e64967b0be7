/*
 * Turns the bytes of a taskbase into a text listing. run_tbdump reads each named file,
 * dump_taskbase checks the header, collects the index and then visits each task's body, and
 * option_tokens rebuilds the keywords of a task line from its stored options word and counts. The
 * listing keeps the file's own bytes until listing_as_utf8 converts it for output. A file that
 * fails is reported and the next one is still listed.
 */
#include "tools/tbdump/tbdump.h"

#include <cstdio>

#include "common/machine/dos_files.h"
#include "common/machine/lesson_argument.h"
#include "lesson/script_lines.h"
#include "lesson/task_record.h"
#include "lesson/taskbase.h"

namespace tarvo::tools::tbdump {

namespace {

// Reads the low byte first: the bytes 34 12 give 0x1234. The casts to unsigned char keep a byte
// above 0x7F from being sign-extended into the high half. There is no range check, so the caller
// must know that at + 1 lies inside the bytes.
std::uint16_t u16_at(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The high word is widened before the shift; as a promoted int, a word of 0x8000 or more would be
// shifted into the sign bit.
std::uint32_t u32_at(std::string_view bytes, std::size_t at) {
    return u16_at(bytes, at) | static_cast<std::uint32_t>(u16_at(bytes, at + 2)) << 16;
}

// The keywords that set and clear one option bit. A null keyword means that state has no token,
// and option_tokens then writes nothing for it.
struct OptionBit {
    std::uint16_t bit;
    const char* set;
    const char* cleared;
};

// Every option bit but ALL and GIVE, which carry counts; in keyword order.
constexpr OptionBit option_bits[] = {
    {player::TaskOption::SCO, "SCO", "NOSC"},
    {player::TaskOption::PAS, "PAS", "NOPA"},
    {player::TaskOption::REP, "REP", "NOR"},
    {player::TaskOption::SHO, "SHO", "NOSH"},
    {player::TaskOption::D, "D", "NOD"},
    {player::TaskOption::CAP, "CAP", "NOC"},
    {player::TaskOption::ACC, "ACC", "NOA"},
    {player::TaskOption::BLA, "BLA", "NOBL"},
    {player::TaskOption::PUN, "PUN", "NOPU"},
    {player::TaskOption::PRA, "PRA", "NOPR"},
    // COMP is clear by default, and NOCO cannot be written (NOC comes first).
    {player::TaskOption::COMP, "COMP", nullptr},
    {player::TaskOption::POS, "POS", "STR"},
    {player::TaskOption::LTOR, "LTOR", "RTOL"},
    {player::TaskOption::LEN, "LEN", "NOLEN"},
};

std::string with_count(const char* keyword, std::int16_t count) {
    return std::string("<") + keyword + " " + std::to_string(count) + ">";
}

}  // namespace

// Builds only the tokens that differ from the defaults: first the on/off options in table order,
// then ALL or ANY, GIVE or NOGIVE, and MAX.
std::string option_tokens(std::uint16_t options, std::int16_t all_count, std::int16_t max_attempts,
                          std::int16_t give_count) {
    std::string tokens;
    auto add = [&tokens](const std::string& token) {
        if (!tokens.empty()) tokens += ' ';
        tokens += token;
    };
    const std::uint16_t defaults = player::default_task_options;
    for (const OptionBit& row : option_bits) {
        bool is_set = options & row.bit;
        // A bit equal to its default needs no token, since the packer's loader starts from the
        // same default.
        if (is_set == static_cast<bool>(defaults & row.bit)) continue;
        const char* keyword = is_set ? row.set : row.cleared;
        if (keyword) add(std::string("<") + keyword + ">");
    }
    // The count has a meaning with the bit set or clear: set with 2 gives <ALL 2>, set with 0
    // gives <ALL>, clear with 2 gives <ANY 2>, and clear with 0 gives nothing.
    bool all = options & player::TaskOption::ALL;
    if (all) add(all_count > 0 ? with_count("ALL", all_count) : "<ALL>");
    if (!all && all_count > 0) add(with_count("ANY", all_count));
    // Here 1 is the count that goes unwritten: set with 1 gives nothing, set with 3 gives <GIVE
    // 3>, clear with 1 gives <NOGIVE>, and clear with 3 gives <NOGIVE 3>.
    bool give = options & player::TaskOption::GIVE;
    if (!give) add(give_count != 1 ? with_count("NOGIVE", give_count) : "<NOGIVE>");
    if (give && give_count != 1) add(with_count("GIVE", give_count));
    if (max_attempts > 0) add(with_count("MAX", max_attempts));
    return tokens;
}

// On failure the listing may already hold its first line, so a caller must use it only when the
// result is true.
bool dump_taskbase(std::string_view bytes, std::string& listing, std::string& error) {
    // The size test must come first, because u16_at and u32_at read without checking the range.
    if (bytes.size() < player::taskbase_header_size || u16_at(bytes, 0) != player::taskbase_magic) {
        error = "not a TARVO taskbase (it does not begin with TB)";
        return false;
    }
    std::uint16_t count = u16_at(bytes, 2);
    std::uint32_t index_offset = u32_at(bytes, 4);
    listing =
        "% " + std::to_string(count) + " tasks, index at " + std::to_string(index_offset) + "\n";
    player::ByteReader reader(bytes);
    if (!reader.seek(index_offset)) {
        error = "the index offset lies outside the file";
        return false;
    }
    struct Entry {
        std::string name;
        std::uint16_t options, all, max, give;
        std::uint32_t body;
    };
    // The index is read to its end before the first body, because both use the one reader and a
    // seek to a body would lose the place in the index.
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        player::ScriptLine name;
        // The fixed part after the name line: four 16-bit words at 0, 2, 4 and 6, then the 32-bit
        // body offset at 8.
        unsigned char fields[12];
        if (!player::read_script_line(reader, player::LineMode::binary, name) ||
            !reader.read_exact(fields, sizeof fields)) {
            error = "the index ends after " + std::to_string(i) + " of its " +
                    std::to_string(count) + " entries";
            return false;
        }
        std::string_view f(reinterpret_cast<const char*>(fields), sizeof fields);
        entries.push_back({std::string(player::trim(name.raw())), u16_at(f, 0), u16_at(f, 2),
                           u16_at(f, 4), u16_at(f, 6), u32_at(f, 8)});
    }
    for (const Entry& e : entries) {
        char options_hex[8];
        // A 16-bit value takes four digits, so with the terminating zero five of the eight bytes
        // are used.
        std::snprintf(options_hex, sizeof options_hex, "%04X", e.options);
        // The counts were read as unsigned words; the casts restore the sign, so a stored 0xFFFF
        // is shown as -1.
        listing += "\n% options " + std::string(options_hex) + ", all-count " +
                   std::to_string(static_cast<std::int16_t>(e.all)) + ", max-attempts " +
                   std::to_string(static_cast<std::int16_t>(e.max)) + ", give-count " +
                   std::to_string(static_cast<std::int16_t>(e.give)) + ", body at " +
                   std::to_string(e.body) + "\n";
        std::string tokens =
            option_tokens(e.options, static_cast<std::int16_t>(e.all),
                          static_cast<std::int16_t>(e.max), static_cast<std::int16_t>(e.give));
        listing += "#" + e.name + (tokens.empty() ? "" : " " + tokens) + "\n";
        // A body offset outside the file costs only this task's body: its comment and task line
        // stay in the listing, and the dump still succeeds.
        if (!reader.seek(e.body)) continue;
        player::ScriptLine line;
        while (player::read_script_line(reader, player::LineMode::binary, line)) {
            std::string_view text = player::trim(line.raw());
            // An empty line ends the body, and so does the end of the file.
            if (text.empty()) break;
            listing += std::string(text) + "\n";
        }
    }
    return true;
}

std::string listing_as_utf8(std::string_view listing, machine::CharacterSet set) {
    std::string text;
    for (char c : listing) {
        auto byte = static_cast<unsigned char>(c);
        // The test needs the unsigned value, since a plain char above 127 may be negative and
        // would pass as ASCII.
        if (byte < 0x80) {
            text += c;
        } else {
            machine::append_glyph_utf8(text, byte, set);
        }
    }
    return text;
}

int run_tbdump(const std::vector<std::string>& arguments, machine::CharacterSet set,
               std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        err << "tbdump: name the taskbases to list\n";
        return 2;
    }
    // Stays 1 once a file has failed, even when later files are listed.
    int status = 0;
    for (const std::string& file : arguments) {
        std::string bytes;
        if (!machine::read_whole_file(machine::lesson_argument_dos_path(file), bytes)) {
            err << "tbdump: cannot read " << file << '\n';
            status = 1;
            continue;
        }
        std::string listing;
        std::string error;
        if (!dump_taskbase(bytes, listing, error)) {
            err << "tbdump: " << file << ": " << error << '\n';
            status = 1;
            continue;
        }
        // The % makes the file name a comment line of the listing syntax.
        if (arguments.size() > 1) out << "% " << file << '\n';
        out << listing_as_utf8(listing, set);
    }
    return status;
}

}  // namespace tarvo::tools::tbdump
