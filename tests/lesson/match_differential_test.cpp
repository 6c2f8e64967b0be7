// The judge against the plain backtracking matcher on many generated
// patterns and answers: the memory of failed states must never change an
// answer. Patterns are built from the elements of the pattern language, so
// groups, wildcards, sets, escapes and broken input all occur often; answers
// are mostly drawn from the pattern itself, then disturbed.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/machine/report.h"
#include "lesson/match_answer.h"
#include "lesson/pattern_text.h"
#include "lesson/pattern_width.h"
#include "lesson/pools.h"
#include "tests/lesson/reference_matcher.h"
#include "tests/lesson/slow_patterns.h"

namespace tarvo::player {
namespace {

// Sizes of one generated batch.
struct Shape {
    int max_elements;      // elements in one sequence
    int max_depth;         // nesting of groups
    int max_alternatives;  // alternatives at one level (above six now and then)
};

class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    std::string pattern(const Shape& shape) {
        std::string text = alternatives(shape, 0);
        if (chance(5)) text += '\x02';
        if (chance(3)) text += '\\';
        if (chance(3)) text += '[';
        if (chance(3)) text += '}';
        return text.substr(0, max_pattern_length);
    }

    // An answer drawn from the pattern, then disturbed, or a random one.
    std::string answer(const std::string& pattern) {
        std::string text;
        if (chance(85)) {
            text = sample(pattern, 0);
            int disturbances = chance(50) ? 0 : 1 + below(2);
            for (int i = 0; i < disturbances; ++i) disturb(text);
        } else {
            int length = below(9);
            for (int i = 0; i < length; ++i) text += pick(answer_characters);
        }
        return text.substr(0, max_answer_length);
    }

    JudgingOptions options() {
        return JudgingOptions{chance(50), chance(50), chance(50),
                              chance(20) ? Edition::russian : Edition::general};
    }

private:
    static constexpr std::string_view letters = "abAB\x82\x85\x8E\x80\x98\xE7";
    static constexpr std::string_view punctuation = ".,'!\xFE\x9B";
    static constexpr std::string_view answer_characters = "abAB  .,'\x82\x8E\x98\xE7\xFE-]";

    char pick(std::string_view from) { return from[below(static_cast<int>(from.size()))]; }

    std::string alternatives(const Shape& shape, int depth) {
        int count = 1 + below(shape.max_alternatives);
        if (chance(2)) count = 7;
        // Alternatives that open with `&` often, so that whole groups do.
        bool open_with_any_text = depth > 0 && chance(20);
        std::string text;
        for (int i = 0; i < count; ++i) {
            if (i > 0) text += "|";
            if (open_with_any_text && chance(90)) text += "&";
            text += sequence(shape, depth);
        }
        return text;
    }

    std::string sequence(const Shape& shape, int depth) {
        std::string text;
        int count = below(shape.max_elements + 1);
        for (int i = 0; i < count; ++i) text += element(shape, depth);
        return text;
    }

    std::string element(const Shape& shape, int depth) {
        static const std::vector<std::string> sets = {
            "[a-c]",   "[ab]",  "[-a]", "[\\]a]", "[a\\-b]", "[]",   "[ab",
            "[\\\\a]", "[A-b]", "[.]",  "[a-]",   "[\\",     "[^-a]"};
        static const std::vector<std::string> escapes = {"\\*", "\\{", "\\}",  "\\|", "\\&",
                                                         "\\a", "\\.", "\\\\", "\\^", "\\["};
        int kind = below(100);
        if (kind < 30) return std::string(1, pick(letters));
        if (kind < 40) return chance(70) ? " " : (chance(50) ? "  " : "\t");
        if (kind < 47) return std::string(1, pick(punctuation));
        if (kind < 55) return "&";
        if (kind < 63) return "*";
        if (kind < 67) return "^";
        if (kind < 73) return sets[below(static_cast<int>(sets.size()))];
        if (kind < 78) return escapes[below(static_cast<int>(escapes.size()))];
        if (kind < 93 && depth < shape.max_depth) {
            std::string group = "{" + alternatives(shape, depth + 1);
            if (chance(93)) group += "}";
            return group;
        }
        static const std::vector<std::string> strays = {"|", "}", "{", "\x02"};
        return strays[below(static_cast<int>(strays.size()))];
    }

    // A rough answer the pattern may accept: letters kept, wildcards filled,
    // one alternative of each group taken.
    std::string sample(const std::string& text, int depth) {
        if (depth > 12) return "";
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            switch (c) {
                case '{': {
                    testing::reference::Split split = testing::reference::split(text.substr(i + 1));
                    const std::string& chosen =
                        split.alternatives[below(static_cast<int>(split.alternatives.size()))];
                    return out + sample(chosen + split.rest, depth + 1);
                }
                case '|': {
                    return out;  // the first alternative of the top level
                }
                case '&': {
                    int length = below(4);
                    for (int k = 0; k < length; ++k) out += pick(answer_characters);
                    break;
                }
                case '*': {
                    int length = below(3);
                    for (int k = 0; k < length; ++k) out += pick(letters);
                    break;
                }
                case '^': out += pick(letters); break;
                case '[': {
                    std::size_t close = text.find(']', i + 1);
                    out += close == std::string::npos || close == i + 1 ? 'a' : text[i + 1];
                    if (close == std::string::npos) return out;
                    i = close;
                    break;
                }
                case '\\':
                    if (i + 1 < text.size()) out += text[++i];
                    break;
                case '\x02': break;
                default: out += c;
            }
        }
        return out;
    }

    void disturb(std::string& text) {
        int kind = below(4);
        std::size_t at =
            text.empty() ? 0 : static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1));
        if (kind == 0 && !text.empty() && at < text.size()) {
            text.erase(at, 1);
        } else if (kind == 1) {
            text.insert(at, 1, pick(answer_characters));
        } else if (kind == 2 && at < text.size()) {
            char& c = text[at];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            else
                c = pick(answer_characters);
        } else {
            text.insert(at, 1, pick(punctuation));
        }
    }

    std::mt19937 random_;
};

struct Tally {
    int cases = 0;
    int fits = 0;
    int skipped = 0;
    int widths = 0;
    int widths_skipped = 0;
};

void compare_batch(std::uint32_t seed, int cases, const Shape& shape, Tally& tally) {
    Generator generate(seed);
    constexpr long budget = 30000;       // reference calls per answer
    constexpr long width_budget = 3000;  // reference widths per pattern
    for (int i = 0; i < cases; ++i) {
        std::string pattern = generate.pattern(shape);
        JudgingOptions options = generate.options();
        for (int k = 0; k < 3; ++k) {
            std::string answer = generate.answer(pattern);
            int expected = 0;
            try {
                expected =
                    testing::reference::Matcher(answer, options, budget).match_answer(pattern);
            } catch (const testing::reference::BudgetExhausted&) {
                ++tally.skipped;
                continue;
            }
            ++tally.cases;
            tally.fits += expected;
            int got = match_answer(pattern, answer, options);
            ASSERT_EQ(got, expected)
                << "seed " << seed << " case " << i << "\npattern \"" << pattern << "\"\nanswer \""
                << answer << "\"\ncap " << options.cap << " acc " << options.acc << " pun "
                << options.pun << " russian " << (options.edition == Edition::russian);
        }
        try {
            int expected_width = testing::reference::Width(width_budget).widest(pattern);
            ++tally.widths;
            ASSERT_EQ(pattern_width(pattern), expected_width) << "pattern \"" << pattern << "\"";
        } catch (const testing::reference::BudgetExhausted&) {
            ++tally.widths_skipped;
        }
    }
}

// Long patterns of the pattern language's characters in any order (groups
// that open and close anywhere, braces and bars inside sets, stray escapes),
// or one short piece repeated to the full length, against long answers:
// the shapes the search for the slowest judging climbs to. The plain matcher
// cannot finish most of them, so it keeps the result of each of its calls.
struct LongCase {
    std::string pattern;
    std::string answer;
    JudgingOptions options;
};

LongCase long_case(std::mt19937& random) {
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static constexpr std::string_view pattern_characters =
        "{{{{{{}}}}}}||||||||&&&&****[[]]\\^-aaaaaaaabbbb..,  '";
    static constexpr std::string_view answer_characters = "aaaaaabbb..,-   A'";
    auto pick = [&](std::string_view from) { return from[below(static_cast<int>(from.size()))]; };
    LongCase c;
    if (below(2) == 0) {
        while (c.pattern.size() < max_pattern_length) c.pattern += pick(pattern_characters);
    } else {
        std::string unit;
        for (int i = 2 + below(10); i > 0; --i) unit += pick(pattern_characters);
        while (c.pattern.size() < max_pattern_length) c.pattern += unit;
    }
    c.pattern.resize(below(4) == 0 ? 1 + below(static_cast<int>(max_pattern_length))
                                   : max_pattern_length);
    if (below(2) == 0) {
        // The pattern's own letters, blanks and punctuation: answers that get far.
        // A set gives one character of what is written inside it.
        for (std::size_t i = 0; i < c.pattern.size(); ++i) {
            char k = c.pattern[i];
            if (k == '[') {
                std::size_t close = c.pattern.find(']', i + 1);
                if (close == std::string::npos) break;
                if (close > i + 1)
                    c.answer += c.pattern[i + 1 + below(static_cast<int>(close - i - 1))];
                i = close;
            } else if (std::string_view("{}|&*^]\\").find(k) == std::string_view::npos) {
                c.answer += k;
            }
        }
        if (below(2) == 0 && !c.answer.empty())
            c.answer[below(static_cast<int>(c.answer.size()))] = 'b';
    } else {
        int length = below(3) == 0 ? below(static_cast<int>(max_answer_length))
                                   : static_cast<int>(max_answer_length);
        for (int i = 0; i < length; ++i) c.answer += pick(answer_characters);
    }
    if (c.answer.size() > max_answer_length) c.answer.resize(max_answer_length);
    c.options = JudgingOptions{below(2) == 0, below(2) == 0, below(2) == 0,
                               below(5) == 0 ? Edition::russian : Edition::general};
    return c;
}

class MatchDifferentialTest : public ::testing::Test {
protected:
    void SetUp() override { pool_release_all(); }
    void TearDown() override { pool_release_all(); }

    // Batches of `cases` patterns for each seed from `first_seed` to
    // `last_seed`; then the mix must have been a fair test.
    void compare_seeds(std::uint32_t first_seed, std::uint32_t last_seed, int cases,
                       const Shape& shape, int least_cases) {
        Tally tally;
        for (std::uint32_t seed = first_seed; seed <= last_seed; ++seed) {
            compare_batch(seed, cases, shape, tally);
            ASSERT_FALSE(HasFatalFailure());
        }
        EXPECT_GE(tally.cases, least_cases);
        EXPECT_GT(tally.fits, tally.cases / 5) << "too few answers fit";
        EXPECT_LT(tally.fits, tally.cases * 4 / 5) << "too few answers fail";
        EXPECT_LT(tally.skipped, tally.cases / 50);
        EXPECT_LT(tally.widths_skipped, tally.widths / 10);
    }
};

TEST_F(MatchDifferentialTest, ShortPatterns) {
    compare_seeds(1, 20, 1000, Shape{4, 2, 3}, 50000);
}

TEST_F(MatchDifferentialTest, LongerPatternsAndDeeperGroups) {
    compare_seeds(101, 110, 1000, Shape{7, 3, 4}, 25000);
}

TEST_F(MatchDifferentialTest, PatternsAndAnswersNearTheirLimits) {
    compare_seeds(201, 204, 500, Shape{14, 2, 3}, 5000);
}

TEST_F(MatchDifferentialTest, LongPatternsOfAnyShape) {
    std::mt19937 random(7);
    int compared = 0;
    int fits = 0;
    for (int i = 0; i < 1000; ++i) {
        LongCase c = long_case(random);
        int expected = 0;
        try {
            expected = testing::reference::Matcher(c.answer, c.options, 200000, true)
                           .match_answer(c.pattern);
        } catch (const testing::reference::BudgetExhausted&) {
            continue;
        }
        ++compared;
        fits += expected;
        ASSERT_EQ(match_answer(c.pattern, c.answer, c.options), expected)
            << "case " << i << "\npattern \"" << c.pattern << "\"\nanswer \"" << c.answer << "\"";
    }
    EXPECT_GE(compared, 950);
    EXPECT_GT(fits, compared / 30) << "too few answers fit";
    EXPECT_LT(fits, compared * 9 / 10) << "too few answers fail";
}

// The judge that keeps every answer position at once against the stepwise
// walk, which finishes on every case: generated cases of every shape, long
// ones of any shape, and the slowest ones found with answers drawn near them.
TEST_F(MatchDifferentialTest, AllPositionsAtOnceAsTheStepwiseWalk) {
    auto expect_same = [](const std::string& pattern, const std::string& answer,
                          const JudgingOptions& options, const char* what) {
        ASSERT_EQ(match_answer(pattern, answer, options),
                  match_answer_stepwise(pattern, answer, options))
            << what << "\npattern \"" << pattern << "\"\nanswer \"" << answer << "\"\ncap "
            << options.cap << " acc " << options.acc << " pun " << options.pun << " russian "
            << (options.edition == Edition::russian);
    };
    for (std::uint32_t seed = 301; seed <= 303; ++seed) {
        Generator generate(seed);
        const Shape shapes[] = {{4, 2, 3}, {7, 3, 4}, {14, 2, 3}, {30, 4, 6}};
        for (int i = 0; i < 400; ++i) {
            std::string pattern = generate.pattern(shapes[i % 4]);
            JudgingOptions options = generate.options();
            for (int k = 0; k < 3; ++k) {
                expect_same(pattern, generate.answer(pattern), options, "generated");
                ASSERT_FALSE(HasFatalFailure());
            }
        }
    }
    std::mt19937 random(13);
    for (int i = 0; i < 1500; ++i) {
        LongCase c = long_case(random);
        expect_same(c.pattern, c.answer, c.options, "long");
        ASSERT_FALSE(HasFatalFailure());
    }
    for (const testing::SlowPattern& slow : testing::slow_patterns()) {
        std::string answer = slow.answer;
        for (int k = 0; k < 12; ++k) {
            expect_same(slow.pattern, answer, slow.options, slow.name);
            ASSERT_FALSE(HasFatalFailure());
            answer = answer.substr(0, answer.size() * (k + 1) / 13);
            if (!answer.empty()) answer[random() % answer.size()] = 'a';
        }
    }
}

// The slowest cases found so far, each with its answer and with answers
// drawn near it: judged as the plain matcher judges them, and never running
// the judging pool out of blocks (which the player would show as "NO MEMORY
// BLOCK" and then fit nothing).
TEST_F(MatchDifferentialTest, SlowestPatternsFoundBySearch) {
    int reports = 0;
    machine::set_failure_reporter([&reports](std::string_view) { ++reports; });
    std::mt19937 random(11);
    for (const testing::SlowPattern& slow : testing::slow_patterns()) {
        std::string answer = slow.answer;
        for (int k = 0; k < 6; ++k) {
            int expected = testing::reference::Matcher(answer, slow.options, 2000000, true)
                               .match_answer(slow.pattern);
            EXPECT_EQ(match_answer(slow.pattern, answer, slow.options), expected)
                << slow.name << "\nanswer \"" << answer << "\"";
            answer = answer.substr(0, answer.size() * (k + 1) / 8);
            if (!answer.empty()) answer[random() % answer.size()] = 'a';
        }
    }
    EXPECT_EQ(pool_blocks_in_use(), 0);
    // A lesson holding all blocks but one: the judge needs no more than that.
    while (pool_blocks_in_use() < block_table_size - 1) ASSERT_NE(pool_alloc(37, 500), nullptr);
    for (const testing::SlowPattern& slow : testing::slow_patterns()) {
        match_answer(slow.pattern, slow.answer, slow.options);
    }
    machine::set_failure_reporter({});
    EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace tarvo::player
