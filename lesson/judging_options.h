#pragma once
// What the judge needs of a task's options: the three tolerance switches of
// the 16-bit option word and the edition whose character classes apply. The
// exercise engine fills it from the task record.

#include <cstdint>

#include "lesson/edition.h"
#include "lesson/task_record.h"

namespace tarvo::player {

// The task options that change judging.
inline constexpr std::uint16_t judging_bit_cap = TaskOption::CAP;  // capitalisation counts
inline constexpr std::uint16_t judging_bit_acc = TaskOption::ACC;  // accents count
inline constexpr std::uint16_t judging_bit_pun = TaskOption::PUN;  // punctuation counts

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
