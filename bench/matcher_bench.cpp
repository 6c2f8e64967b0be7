// The judge on the worst patterns we can build: 255 characters against a
// 127-character answer that never fits, so every way through the pattern is
// tried; then the slowest cases the search (judge_search) has found. Each match must stay below 1
// ms; "max_us" is the slowest single match seen (the first one included, which grows the matcher's
// storage).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "lesson/match_answer.h"
#include "lesson/pattern_width.h"
#include "tests/lesson/reference_matcher.h"
#include "tests/lesson/slow_patterns.h"

namespace {

using tarvo::player::JudgingOptions;
using tarvo::player::match_answer;

// `unit` repeated to fill 254 characters, then `tail`, cut to 255.
std::string repeated(const std::string& unit, const std::string& tail = "b") {
    // A unit is added only while it fits whole, so the text can stop short of 254: "&a" gives 127
    // units and 254 characters, "{a|&}" only 50 units and 250. An empty unit would never end the
    // loop.
    std::string text;
    while (text.size() + unit.size() <= 254) text += unit;
    return (text + tail).substr(0, 255);
}

// Whole words are added until 127 characters are reached, then the surplus is cut: "ab " goes in
// 43 times, which makes 129, so the answer ends in "a". An empty word would loop forever.
std::string answer_of_words(const std::string& word) {
    std::string text;
    while (text.size() < 127) text += word;
    return text.substr(0, 127);
}

// Must stay above `registered`, whose initializer copies it through worst_cases(): objects at
// namespace scope are initialized from top to bottom within a source file.
const std::string letters_127(127, 'a');

struct WorstCase {
    const char* name;
    std::string pattern;
    std::string answer;
    JudgingOptions options;
};

const JudgingOptions strict{};
// The values are given by position, so they depend on the order of the fields in JudgingOptions.
const JudgingOptions tolerant{false, false, false};

// The nested patterns balance their braces by hand. deep_nesting is 100 + 4 + 151 = 255 characters
// and closes 50 of its 100 groups; nested_any_text_unclosed opens 97 and closes 60;
// nested_any_text_closed opens and closes 63, which takes only 190 characters.
std::vector<WorstCase> worst_cases() {
    return {
        {"any_text_then_letter", repeated("&a"), letters_127, strict},
        {"any_text_then_letter_tolerant", repeated("&a"), letters_127, tolerant},
        {"word_part_then_letter", repeated("*a"), letters_127, strict},
        {"any_text_runs", repeated("&"), letters_127, strict},
        {"groups_letter_or_any_text", repeated("{a|&}"), letters_127, strict},
        {"groups_any_text_or_word_part", repeated("{&|*}"), letters_127, strict},
        {"groups_of_three", repeated("{&a|*a|a}"), letters_127, strict},
        {"groups_of_six", repeated("{a|&|*|&a|*a|^}"), letters_127, strict},
        {"nested_groups", repeated("{{&|a}|&a}"), letters_127, strict},
        {"deep_nesting", std::string(100, '{') + "&a&a" + repeated("|&}").substr(0, 151),
         letters_127, strict},
        {"nested_any_text_unclosed", repeated("{&", "").substr(0, 194) + "b" + std::string(60, '}'),
         letters_127, strict},
        {"nested_any_text_closed", repeated("{&", "").substr(0, 126) + "b" + std::string(63, '}'),
         letters_127, strict},
        {"nested_alternatives_closed",
         repeated("{&|a", "").substr(0, 168) + "b" + std::string(42, '}'), letters_127, strict},
        {"sets_after_any_text", repeated("&[a-z]"), letters_127, strict},
        {"words_and_any_text", repeated("& ab", "x"), answer_of_words("ab "), strict},
        {"word_end_wildcards", repeated("* ab", "x"), answer_of_words("ab "), strict},
        {"punctuation_skipped", repeated(".&a"), std::string(127, '.'), tolerant},
        {"found_by_search",
         "**{&a|*{a||&{*||}|**}* {&|{{|&&|}|*b}}[a-z]** |&a{&|{{&}|}{&|{&|\\{|}{|& |&{{&|a-*|*"
         "{{a|&{*|&}}^b&}|*^ *}^{* *|* * |}}|}^b|}{&|  *[a-z]}*{*|. b}}{*{{ *{a|*||&*&}[a-z]{{*}"
         "}}||b}}&|&|*.* }{&|a&}}}*}}}b *}}}.|*{{{&|*} [a-z]&&}{*||*|*|{&| *ba-z][a-z]|}|*b\\{{&{",
         letters_127, strict},
    };
}

std::vector<WorstCase> found_by_search() {
    std::vector<WorstCase> cases;
    for (const tarvo::testing::SlowPattern& slow : tarvo::testing::slow_patterns()) {
        cases.push_back({slow.name, slow.pattern, slow.answer, slow.options});
    }
    return cases;
}

// The benchmark library reports a mean time, which would hide one slow match, so each match is
// also timed by itself. The clock reads are inside the loop and count towards that mean.
void match_worst_case(benchmark::State& state, const WorstCase& worst) {
    double slowest = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int fits = match_answer(worst.pattern, worst.answer, worst.options);
        auto took = std::chrono::steady_clock::now() - start;
        // Nothing else uses the result; without this the compiler could drop the match.
        benchmark::DoNotOptimize(fits);
        slowest = std::max(slowest, std::chrono::duration<double, std::micro>(took).count());
    }
    // In microseconds, so the limit of 1 ms is 1000 here.
    state.counters["max_us"] = slowest;
}

// The example of the plain matcher's exponential time: six `&` before a
// letter that is missing. The plain matcher is shown with three.
void BM_SixAnyTextsShort(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(match_answer("&a&a&a&a&a&a&b", letters_127, strict));
    }
}
BENCHMARK(BM_SixAnyTextsShort)->Unit(benchmark::kMicrosecond);

void BM_PlainBacktrackingThreeAnyTexts(benchmark::State& state) {
    for (auto _ : state) {
        // Built anew in every iteration, so its construction is part of the time measured.
        tarvo::testing::reference::Matcher plain(letters_127, strict, 1L << 40);
        benchmark::DoNotOptimize(plain.match_answer("&a&a&a&b"));
    }
}
// Reported in milliseconds, while the benchmark above uses microseconds: convert before comparing
// the two.
BENCHMARK(BM_PlainBacktrackingThreeAnyTexts)->Unit(benchmark::kMillisecond);

void BM_TypicalPattern(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            match_answer("the {big |little |}house", "the little house", strict));
    }
}
BENCHMARK(BM_TypicalPattern)->Unit(benchmark::kMicrosecond);

void BM_PatternWidthNestedGroups(benchmark::State& state) {
    // 42 groups side by side and a final "b", 253 characters, built outside the loop so that only
    // pattern_width is timed.
    std::string pattern = repeated("{a|bb}");
    for (auto _ : state) benchmark::DoNotOptimize(tarvo::player::pattern_width(pattern));
}
BENCHMARK(BM_PatternWidthNestedGroups)->Unit(benchmark::kMicrosecond);

// The lambda runs while the program's globals are initialized, so the cases are registered before
// main looks for benchmarks to run.
const bool registered = [] {
    // Static because the registered lambdas keep references to the elements and run long after
    // this function has returned.
    static const std::vector<WorstCase> cases = worst_cases();
    static const std::vector<WorstCase> searched = found_by_search();
    for (const std::vector<WorstCase>* list : {&cases, &searched}) {
        for (const WorstCase& worst : *list) {
            benchmark::RegisterBenchmark(
                (std::string("BM_Worst/") + worst.name).c_str(),
                [&worst](benchmark::State& state) { match_worst_case(state, worst); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
