/*
 * Expands compact range, case and accent tables into 256-entry lookup tables, one set per edition.
 * build_classes() first makes every byte its own small and base letter, then overwrites the listed
 * ones, so a byte absent from the tables maps to itself. character_classes() builds both sets on
 * its first call and afterwards only picks one.
 */
#include "lesson/character_classes.h"

#include <span>
#include <string_view>

namespace tarvo::player {
namespace {

struct ByteRange {
    // Both ends are inclusive.
    unsigned char first;
    unsigned char last;
};

// A run of capitals and the first of the small letters they fold to.
struct CaseRun {
    unsigned char first_capital;
    unsigned char last_capital;
    // The small letters must follow each other in the same order as the capitals, since only the
    // first is stored. A run whose small letters are scattered has to be split into several
    // entries.
    unsigned char first_small;
};

// Accented letters sharing one base letter.
struct AccentRow {
    std::string_view accented;
    unsigned char base;
};

// Shared by both editions. Characters left out, such as the hyphen, are not punctuation to the
// judge.
constexpr std::string_view ascii_punctuation = "!\"'(),.:;?`";

// Code page 437.
// clang-format off
constexpr ByteRange general_punctuation_ranges[] = {
    {0x9B, 0x9F}, {0xA6, 0xA8}, {0xAB, 0xAF}};
constexpr CaseRun general_case_runs[] = {{'A', 'Z', 'a'}};
// Accented capitals have capital bases and no entry in the case runs, so the order of lookups
// matters: 0x80 taken to its base and then folded gives 'c', but folded first and then taken to
// its base gives 'C'.
constexpr AccentRow general_accents[] = {
    {"\x80", 'C'},
    {"\x81\x96\x97\xA3", 'u'},
    {"\x82\x88\x89\x8A", 'e'},
    {"\x83\x84\x85\x86\xA0", 'a'},
    {"\x87", 'c'},
    {"\x8B\x8C\x8D\xA1", 'i'},
    {"\x8E\x8F", 'A'},
    {"\x90", 'E'},
    {"\x93\x94\x95\xA2", 'o'},
    {"\x98", 'y'},
    {"\x99", 'O'},
    {"\x9A", 'U'},
    {"\xA4", 'n'},
    {"\xA5", 'N'},
};
// clang-format on

// The Cyrillic screen font. B0 and B1 count as capitals without a small
// letter, so they fold to themselves.
constexpr ByteRange russian_punctuation_ranges[] = {{0xFE, 0xFE}};
// clang-format off
constexpr CaseRun russian_case_runs[] = {
    {'A', 'Z', 'a'}, {0x80, 0x91, 0x98}, {0x92, 0x97, 0xAB},
    {0xE0, 0xE0, 0xE1}, {0xE2, 0xE2, 0xE3}, {0xE4, 0xE4, 0xE5}, {0xE7, 0xE7, 0xE8},
    {0xE9, 0xE9, 0xEA}, {0xEB, 0xEB, 0xEC}, {0xED, 0xED, 0xEE},
    {0xEF, 0xEF, 0xAA}, {0xF0, 0xF0, 0xE6},
};
// clang-format on
constexpr AccentRow russian_accents[] = {
    {"\xE7", 0x84}, {"\xE8", 0x9C}, {"\xF1", 0x98}, {"\xF2", 0x9C}, {"\xF3", 0xA0},
    {"\xF4", 0xA6}, {"\xF5", 0xAC}, {"\xF6", 0xE5}, {"\xF7", 0xEA}, {"\xF8", 0xA5},
    {"\xF9", 0x9D}, {"\xFB", 'c'},  {"\xFC", 's'},  {"\xFD", 'z'},
};

CharacterClasses build_classes(std::span<const ByteRange> punctuation_ranges,
                               std::span<const CaseRun> case_runs,
                               std::span<const AccentRow> accents) {
    CharacterClasses classes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int c = 0; c < 256; ++c) {
        auto byte = static_cast<unsigned char>(c);
        classes.blank[c] = is_blank_character(byte);
        classes.small_letter[c] = byte;
        classes.base_letter[c] = byte;
    }
    for (char c : ascii_punctuation) classes.punctuation[static_cast<unsigned char>(c)] = true;
    for (ByteRange range : punctuation_ranges) {
        for (int c = range.first; c <= range.last; ++c) classes.punctuation[c] = true;
    }
    for (CaseRun run : case_runs) {
        // The offset into the run is carried over: in the Russian run 0x80 to 0x91, 0x85 is 5 past
        // the start and folds to 0x98 + 5 = 0x9D.
        for (int c = run.first_capital; c <= run.last_capital; ++c) {
            classes.small_letter[c] =
                static_cast<unsigned char>(run.first_small + (c - run.first_capital));
        }
    }
    for (const AccentRow& row : accents) {
        // Bytes from 0x80 up can be negative as char, so they are cast before they serve as an
        // index.
        for (char c : row.accented) classes.base_letter[static_cast<unsigned char>(c)] = row.base;
    }
    return classes;
}

}  // namespace

const CharacterClasses& character_classes(Edition edition) {
    static const CharacterClasses general =
        build_classes(general_punctuation_ranges, general_case_runs, general_accents);
    static const CharacterClasses russian =
        build_classes(russian_punctuation_ranges, russian_case_runs, russian_accents);
    return edition == Edition::russian ? russian : general;
}

}  // namespace tarvo::player
