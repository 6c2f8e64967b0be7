#pragma once
// The judging-option keywords of task lines and option lines, and the
// reading of option tokens.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "lesson/task_record.h"

namespace tarvo::player {

// One row: applying it to an options word gives (word AND and_mask) OR or_bits.
struct OptionKeyword {
    std::string_view keyword;
    std::uint16_t and_mask;
    std::uint16_t or_bits;
};

// Searched in this order; the first keyword that is a prefix of a token wins,
// so `D` takes every token beginning with D and `NOC` shadows `NOCO`.
inline constexpr std::array<OptionKeyword, 35> OptionKeywordTable = {{
    {"SCO", 0xFFFE, 0x0001},     //  1
    {"NOSC", 0xFFFE, 0x0000},    //  2
    {"PAS", 0xFFF7, 0x0008},     //  3
    {"NOPA", 0xFFF7, 0x0000},    //  4
    {"REP", 0xFFFD, 0x0002},     //  5
    {"NOR", 0xFFFD, 0x0000},     //  6
    {"SHO", 0xFFFB, 0x0004},     //  7
    {"NOSH", 0xFFFB, 0x0000},    //  8
    {"D", 0xFFEF, 0x0010},       //  9
    {"NOD", 0xFFEF, 0x0000},     // 10
    {"CAP", 0xFFDF, 0x0020},     // 11
    {"NOC", 0xFFDF, 0x0000},     // 12
    {"ALL", 0xF7FF, 0x0800},     // 13 all-count
    {"ANY", 0xF7FF, 0x0000},     // 14 all-count
    {"ACC", 0xFF7F, 0x0080},     // 15
    {"NOA", 0xFF7F, 0x0000},     // 16
    {"BLA", 0xFFBF, 0x0040},     // 17
    {"NOBL", 0xFFBF, 0x0000},    // 18
    {"PUN", 0xFEFF, 0x0100},     // 19
    {"NOPU", 0xFEFF, 0x0000},    // 20
    {"PRA", 0xFDFF, 0x0200},     // 21
    {"NOPR", 0xFDFF, 0x0000},    // 22
    {"COMP", 0xFBFF, 0x0400},    // 23
    {"NOCO", 0xFBFF, 0x0000},    // 24 never reached: NOC comes first
    {"POS", 0xEFFF, 0x1000},     // 25
    {"STR", 0xEFFF, 0x0000},     // 26
    {"LTOR", 0xDFFF, 0x2000},    // 27
    {"RTOL", 0xDFFF, 0x0000},    // 28
    {"LEN", 0xBFFF, 0x4000},     // 29
    {"NOLEN", 0xBFFF, 0x0000},   // 30
    {"GIVE", 0x7FFF, 0x8000},    // 31 give-count
    {"NOGIVE", 0x7FFF, 0x0000},  // 32 give-count
    {"TERM", 0x7FFF, 0x8000},    // 33 give-count
    {"NOTERM", 0x7FFF, 0x0000},  // 34 give-count
    {"MAX", 0x7777, 0x8888},     // 35 max-attempts; its masks are never applied
}};

// Rows are told apart by their masks.
inline bool is_give_count_row(const OptionKeyword& row) {
    return row.and_mask == 0x7FFF;
}
inline bool is_all_count_row(const OptionKeyword& row) {
    return row.and_mask == 0xF7FF;
}
inline bool is_max_attempts_row(const OptionKeyword& row) {
    return row.or_bits == 0x8888;
}

inline TaskOptions apply_option_row(const OptionKeyword& row, TaskOptions word) {
    return static_cast<TaskOptions>((word & row.and_mask) | row.or_bits);
}

// One recognised option token: its row and the number written in it, if any.
struct OptionToken {
    const OptionKeyword* row = nullptr;
    std::optional<std::int16_t> number;
};

// The row a token matches (after skipping everything before its first
// letter), or nullptr.
const OptionKeyword* find_option_row(std::string_view token);

// The recognised tokens of `options` (the text from where the options start),
// split at every `>`; tokens that match no row are left out.
std::vector<OptionToken> read_option_tokens(std::string_view options);

}  // namespace tarvo::player
