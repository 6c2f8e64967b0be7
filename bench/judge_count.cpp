// Judges a few typical answers and the slowest cases the search has kept,
// each `--repeat` times, by the judge or (--stepwise) by the stepwise walk it
// replaced, so that an instruction counter (bench/judge_instructions.sh runs
// callgrind) compares the two on the same cases:
//
//   judge_count [--stepwise] [--repeat N] [--typical | --slow] [--list]
//               [--case PATTERN ANSWER [--options CAPACCPUNRUS, e.g. 0101]] [--only NAME]
//
// --only judges the kept slow case of that name alone.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/match_answer.h"
#include "tests/lesson/slow_patterns.h"

namespace {

using tarvo::player::JudgingOptions;

struct Typical {
    const char* pattern;
    const char* answer;
    JudgingOptions options;
};

// Patterns as lessons have them, each with a right and a wrong answer.
const std::vector<Typical>& typical_cases() {
    static const JudgingOptions strict{};
    static const JudgingOptions tolerant{false, false, false};
    static const std::vector<Typical> cases = {
        {"the {big |little |}house", "the little house", strict},
        {"the {big |little |}house", "the small house", strict},
        {"Paris.", "paris", tolerant},
        {"Paris.", "Paris!", strict},
        {"& rose", "a red rose", strict},
        {"walk*", "walked", strict},
        {"walk*", "walk on", strict},
        {"[a-c]at", "bat", strict},
        {"caf\x82", "CAFE", tolerant},
        {"{I am|I'm} {a |}student", "I'm a student", tolerant},
        {"He {goes|went} to school {every day|yesterday}.", "He went to school yesterday",
         tolerant},
        {"answer 7|reply 7", "answer 8", strict},
    };
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    bool stepwise = false;
    bool typical = true;
    bool slow = true;
    bool list = false;
    std::string one_pattern;  // --case PATTERN ANSWER (strict options): that case alone
    std::string one_answer;
    JudgingOptions one_options;
    long repeat = 1;
    std::string_view only;  // --only NAME: that kept slow case alone
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option == "--stepwise") {
            stepwise = true;
        } else if (option == "--repeat" && i + 1 < argc) {
            repeat = std::atol(argv[++i]);
        } else if (option == "--typical") {
            slow = false;
        } else if (option == "--slow") {
            typical = false;
        } else if (option == "--only" && i + 1 < argc) {
            only = argv[++i];
            typical = false;
        } else if (option == "--list") {
            list = true;
        } else if (option == "--case" && i + 2 < argc) {
            one_pattern = argv[++i];
            one_answer = argv[++i];
        } else if (option == "--options" && i + 1 < argc) {
            // Four digits: cap, acc, pun, and 1 for the Russian edition.
            std::string_view digits = argv[++i];
            auto bit = [&](std::size_t k) { return k < digits.size() && digits[k] == '1'; };
            one_options = JudgingOptions{
                bit(0), bit(1), bit(2),
                bit(3) ? tarvo::player::Edition::russian : tarvo::player::Edition::general};
        }
    }
    if (list) {
        if (typical) {
            for (const Typical& c : typical_cases()) std::printf("%s\n", c.pattern);
        }
        if (slow) {
            for (const tarvo::testing::SlowPattern& c : tarvo::testing::slow_patterns()) {
                std::printf("%s\n", c.name);
            }
        }
        return 0;
    }
    auto judge = stepwise ? tarvo::player::match_answer_stepwise : tarvo::player::match_answer;
    long fits = 0;
    if (!one_pattern.empty()) {
        for (long r = 0; r < repeat; ++r) fits += judge(one_pattern, one_answer, one_options);
        std::printf("%ld fits\n", fits);
        return 0;
    }
    for (long r = 0; r < repeat; ++r) {
        if (typical) {
            for (const Typical& c : typical_cases()) fits += judge(c.pattern, c.answer, c.options);
        }
        if (slow) {
            for (const tarvo::testing::SlowPattern& c : tarvo::testing::slow_patterns()) {
                if (!only.empty() && only != c.name) continue;
                fits += judge(c.pattern, c.answer, c.options);
            }
        }
    }
    std::printf("%ld fits\n", fits);
    return 0;
}
