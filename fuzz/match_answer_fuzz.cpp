// The answer judge on any pattern and answer under any judging options,
// checked against the plain backtracking matcher wherever that one finishes
// within its budget.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/support/fuzz_input.h"
#include "lesson/match_answer.h"
#include "lesson/pattern_text.h"
#include "lesson/pools.h"
#include "tests/lesson/reference_matcher.h"

namespace {

// Without a NUL, find gives npos and substr keeps the whole text.
std::string up_to_nul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    player::JudgingOptions options{
        (switches & 1) != 0, (switches & 2) != 0, (switches & 4) != 0,
        (switches & 8) ? player::Edition::russian : player::Edition::general};
    auto parts = input.parts(2);
    // Runs on the raw parts before any length check, so over-long input and input holding NULs
    // still reach the judge even when no comparison follows.
    int fits = player::match_answer(parts[0], parts[1], options);

    std::string pattern = up_to_nul(parts[0]);
    std::string answer = up_to_nul(parts[1]);
    if (pattern.size() <= player::max_pattern_length &&
        answer.size() <= player::max_answer_length) {
        // A matcher that runs out of its 30000 budget has given no verdict, so the exception is
        // swallowed and the input passes uncompared.
        try {
            int expected =
                testing::reference::Matcher(answer, options, 30000).match_answer(pattern);
            if (fits != expected) {
                std::fprintf(stderr, "match_answer gave %d, the reference %d\n", fits, expected);
                std::abort();
            }
        } catch (const testing::reference::BudgetExhausted&) {
        }
    }
    // Reached after a comparison, an exhausted budget or a skipped check alike, so pool contents
    // do not build up from one input to the next.
    player::pool_release_all();
    return 0;
}
