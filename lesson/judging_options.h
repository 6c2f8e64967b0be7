#pragma once
// What the judge needs of a task's options: the three tolerance switches of
// the 16-bit option word and the edition whose character classes apply. The
// exercise engine fills it from the task record.

#include <cstdint>

#include "lesson/edition.h"

namespace tarvo::player {

inline constexpr std::uint16_t judging_bit_cap = 0x0020;  // capitalisation counts
inline constexpr std::uint16_t judging_bit_acc = 0x0080;  // accents count
inline constexpr std::uint16_t judging_bit_pun = 0x0100;  // punctuation counts

struct JudgingOptions {
    bool cap = true;
    bool acc = true;
    bool pun = true;
    Edition edition = Edition::general;
};

// The judging switches of an option word; no other bit changes judging.
constexpr JudgingOptions judging_options(std::uint16_t option_word,
                                         Edition edition = Edition::general) {
    return JudgingOptions{(option_word & judging_bit_cap) != 0,
                          (option_word & judging_bit_acc) != 0,
                          (option_word & judging_bit_pun) != 0, edition};
}

}  // namespace tarvo::player
