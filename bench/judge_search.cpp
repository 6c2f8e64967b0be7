// A search for the slowest answer judging: random and structured patterns of
// up to 255 characters against answers of up to 127, each climbed on its
// judging time by small changes, restarted from a fresh case when it stops
// getting slower. Runs for a set time and prints the slowest cases it found,
// with the median of many timings, whether the plain backtracking matcher
// and the stepwise walk agree (the walk also on a sample of every case tried),
// and whether the judge ran out of pool blocks.
//
//   judge_search [--seconds N] [--seed N] [--top N] [--pattern TEXT] [--free-blocks N]
//
// With --pattern only the answer and the options are searched. With
// --free-blocks the block table is filled first (by an unused pool) so that
// only N blocks are left to the judge, as in a lesson that holds many.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/machine/report.h"
#include "lesson/match_answer.h"
#include "lesson/pattern_text.h"
#include "lesson/pools.h"
#include "tests/lesson/reference_matcher.h"

namespace {

using tarvo::player::Edition;
using tarvo::player::JudgingOptions;
using tarvo::player::match_answer;
using tarvo::player::max_answer_length;
using tarvo::player::max_pattern_length;
using Clock = std::chrono::steady_clock;

struct Case {
    std::string pattern;
    int free_blocks = -1;
    std::string answer;
    JudgingOptions options;
    double micros = 0;  // while climbing: the least of a few timings
};

int pool_failures = 0;
long fits_seen = 0;
long stepwise_checked = 0;
long stepwise_disagreements = 0;

// Whether the judge answers as the stepwise walk does.
bool stepwise_agrees(const Case& c) {
    ++stepwise_checked;
    bool same = match_answer(c.pattern, c.answer, c.options) ==
                tarvo::player::match_answer_stepwise(c.pattern, c.answer, c.options);
    if (!same) ++stepwise_disagreements;
    return same;
}

double time_once(const Case& c) {
    auto start = Clock::now();
    int fits = match_answer(c.pattern, c.answer, c.options);
    auto took = Clock::now() - start;
    fits_seen += fits;  // keeps the call from being optimised away
    return std::chrono::duration<double, std::micro>(took).count();
}

// The least of `runs` timings: other work on the machine only ever adds time.
double least_time(const Case& c, int runs) {
    double least = time_once(c);
    for (int i = 1; i < runs; ++i) least = std::min(least, time_once(c));
    return least;
}

double median_time(const Case& c, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(time_once(c));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

class Maker {
public:
    Maker(std::uint32_t seed, std::string fixed_pattern)
        : random_(seed), fixed_pattern_(std::move(fixed_pattern)) {}

    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    char pattern_character() {
        // The characters of the pattern language and a few of each class.
        static constexpr std::string_view weighted =
            "{{{{{{{{}}}}}}}}||||||||||&&&&&&******[[[]]]\\\\^^--aaaaaaaaaabbbbbb...,,     '";
        return weighted[below(static_cast<int>(weighted.size()))];
    }
    char answer_character() {
        static constexpr std::string_view weighted = "aaaaaaabbbb...,,--    A'";
        return weighted[below(static_cast<int>(weighted.size()))];
    }

    Case fresh() {
        Case c;
        int kind = below(4);
        if (kind == 0) {
            for (std::size_t i = 0; i < max_pattern_length; ++i) c.pattern += pattern_character();
        } else if (kind == 1) {
            // A unit repeated to the full length.
            std::string unit;
            int length = 2 + below(11);
            for (int i = 0; i < length; ++i) unit += pattern_character();
            while (c.pattern.size() < max_pattern_length) c.pattern += unit;
        } else {
            c.pattern = grammar(0);
            while (c.pattern.size() < max_pattern_length) c.pattern += grammar(0);
        }
        c.pattern.resize(max_pattern_length);
        if (!fixed_pattern_.empty()) c.pattern = fixed_pattern_;
        if (chance(30)) {
            c.answer.assign(max_answer_length, 'a');
        } else if (chance(20)) {
            while (c.answer.size() < max_answer_length) c.answer += chance(70) ? "ab " : "a.b,";
        } else {
            for (std::size_t i = 0; i < max_answer_length; ++i) c.answer += answer_character();
        }
        c.answer.resize(max_answer_length);
        c.options = JudgingOptions{chance(50), chance(50), chance(50),
                                   chance(10) ? Edition::russian : Edition::general};
        return c;
    }

    // A small change of one kind, anywhere in the case.
    Case changed(const Case& from) {
        Case c = from;
        int kind = below(100);
        if (!fixed_pattern_.empty() && kind < 75) kind = 75 + below(25);
        std::string& text = kind < 75 ? c.pattern : c.answer;
        std::size_t limit = kind < 75 ? max_pattern_length : max_answer_length;
        auto character = [&] { return kind < 75 ? pattern_character() : answer_character(); };
        auto place = [&](std::size_t size) {
            return static_cast<std::size_t>(below(static_cast<int>(size) + 1));
        };
        int how = below(6);
        if (kind >= 97) {
            int which = below(3);
            bool& bit = which == 0 ? c.options.cap : which == 1 ? c.options.acc : c.options.pun;
            bit = !bit;
        } else if (how == 0 && !text.empty()) {
            text[place(text.size() - 1)] = character();
        } else if (how == 1) {
            text.insert(place(text.size()), 1, character());
        } else if (how == 2 && !text.empty()) {
            text.erase(place(text.size() - 1), 1);
        } else if (how == 3 && text.size() > 2) {
            // A piece copied elsewhere: repetition is what makes patterns slow.
            std::size_t from_at = place(text.size() - 1);
            std::size_t length = 1 + place(std::min<std::size_t>(16, text.size() - from_at - 1));
            std::string piece = text.substr(from_at, length);
            text.insert(place(text.size()), piece);
        } else if (how == 4 && text.size() > 1) {
            std::swap(text[place(text.size() - 1)], text[place(text.size() - 1)]);
        } else {
            for (int i = 0; i < 4; ++i) {
                if (!text.empty()) text[place(text.size() - 1)] = character();
            }
        }
        if (text.size() > limit) text.resize(limit);
        return c;
    }

private:
    // Groups, sets and wildcards in a shape an author might write, nested.
    std::string grammar(int depth) {
        std::string text;
        int elements = 1 + below(6);
        for (int i = 0; i < elements; ++i) {
            int kind = below(10);
            if (kind < 3 && depth < 4) {
                text += '{';
                int alternatives = 1 + below(6);
                for (int k = 0; k < alternatives; ++k) {
                    if (k > 0) text += '|';
                    text += grammar(depth + 1);
                }
                if (chance(90)) text += '}';
            } else if (kind < 4) {
                text += chance(50) ? "[ab]" : chance(50) ? "[a-z]" : "[}{|]";
            } else if (kind < 6) {
                text += chance(50) ? '&' : '*';
            } else {
                text += pattern_character();
            }
        }
        return text;
    }

    std::mt19937 random_;
    std::string fixed_pattern_;  // empty: patterns are searched too
};

// Slowest first, each pattern once.
void keep_among_slowest(std::vector<Case>& slowest, const Case& c, std::size_t top) {
    for (Case& kept : slowest) {
        if (kept.pattern == c.pattern) {
            if (c.micros > kept.micros) kept = c;
            return;
        }
    }
    slowest.push_back(c);
    std::sort(slowest.begin(), slowest.end(),
              [](const Case& a, const Case& b) { return a.micros > b.micros; });
    if (slowest.size() > top) slowest.resize(top);
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X\"\"", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// What the plain matcher says (keeping the result of each of its calls, so
// that it finishes on long patterns), or -1 when it cannot finish in its budget.
int reference_result(const Case& c) {
    try {
        return tarvo::testing::reference::Matcher(c.answer, c.options, 2'000'000, true)
                       .match_answer(c.pattern)
                   ? 1
                   : 0;
    } catch (const tarvo::testing::reference::BudgetExhausted&) {
        return -1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    std::uint32_t seed = static_cast<std::uint32_t>(std::random_device{}());
    std::size_t top = 8;
    std::string pattern;
    int free_blocks = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view option = argv[i];
        if (option == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (option == "--seed")
            seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (option == "--top")
            top = static_cast<std::size_t>(std::atoi(argv[i + 1]));
        else if (option == "--pattern")
            pattern = argv[i + 1];
        else if (option == "--free-blocks")
            free_blocks = std::atoi(argv[i + 1]);
    }
    tarvo::machine::set_failure_reporter([](std::string_view) { ++pool_failures; });
    constexpr int unused_pool = 7;
    while (free_blocks >= 0 &&
           tarvo::player::pool_blocks_in_use() < tarvo::player::block_table_size - free_blocks) {
        tarvo::player::pool_alloc(unused_pool, tarvo::player::pool_block_sizes[unused_pool] - 1);
    }
    std::printf("judge search: %.0f s, seed %u, %d blocks free\n", seconds, seed,
                tarvo::player::block_table_size - tarvo::player::pool_blocks_in_use());

    Maker make(seed, pattern);
    std::vector<Case> slowest;
    long tried = 0;
    int climbs = 0;
    int failed_cases = 0;
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        ++climbs;
        Case current = make.fresh();
        current.micros = least_time(current, 3);
        int without_gain = 0;
        while (without_gain < 400 && Clock::now() < until) {
            Case next = make.changed(current);
            int failures_before = pool_failures;
            next.micros = least_time(next, 3);
            if (pool_failures != failures_before) ++failed_cases;
            // One case in 256 is judged by the stepwise walk too.
            if ((++tried & 255) == 0) stepwise_agrees(next);
            // Equal times are taken too, so the climb can cross flat ground.
            if (next.micros >= current.micros) {
                without_gain = next.micros > current.micros * 1.02 ? 0 : without_gain + 1;
                current = next;
            } else {
                ++without_gain;
            }
        }
        keep_among_slowest(slowest, current, top);
    }

    std::printf(
        "%ld cases tried in %d climbs (%ld timed fits); %d ran the judge out of pool blocks\n",
        tried, climbs, fits_seen, failed_cases);
    long sampled_disagreements = stepwise_disagreements;
    for (Case& c : slowest) c.micros = median_time(c, 21);
    std::sort(slowest.begin(), slowest.end(),
              [](const Case& a, const Case& b) { return a.micros > b.micros; });
    int disagreements = 0;
    for (const Case& c : slowest) {
        int expected = reference_result(c);
        int got = match_answer(c.pattern, c.answer, c.options);
        if (expected >= 0 && expected != got) ++disagreements;
        bool stepwise = stepwise_agrees(c);
        std::printf(
            "\n%.1f us (median of 21), fits %d, plain matcher %s, stepwise walk %s; cap %d acc %d "
            "pun %d%s\n"
            "  pattern %s\n  answer  %s\n",
            c.micros, got,
            expected < 0      ? "could not finish"
            : expected == got ? "agrees"
                              : "DISAGREES",
            stepwise ? "agrees" : "DISAGREES", c.options.cap, c.options.acc, c.options.pun,
            c.options.edition == Edition::russian ? " russian" : "", quoted(c.pattern).c_str(),
            quoted(c.answer).c_str());
    }
    std::printf("\n%ld cases judged by the stepwise walk too, %ld of the sample disagreed\n",
                stepwise_checked, sampled_disagreements);
    if (!slowest.empty()) std::printf("worst: %.1f us\n", slowest.front().micros);
    return disagreements == 0 && stepwise_disagreements == 0 && failed_cases == 0 ? 0 : 1;
}
