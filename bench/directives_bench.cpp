// The directive writer over a long marked-up text: 2,000 lines written with
// put_text, one call per line, into a shown author window, and into a hidden
// one whose text is deferred (stored for the replay).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/machine/report.h"
#include "common/machine/test_machine.h"
#include "lesson/pools.h"
#include "player/directives/deferral.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/directive_state.h"
#include "player/directives/put_text.h"
#include "player/screen/window_record.h"
#include "player/screen/windows.h"
#include "tests/player/directives/lesson_windows.h"

namespace {

using namespace tarvo;

constexpr int line_count = 2000;

// Lines as authors mark them up: attributes, an escaped bracket, a literal
// directive, an inserted name. Short enough that 2,000 of them stored for a
// hidden window fit the 99 pool blocks.
std::vector<std::string> marked_up_lines() {
    std::vector<std::string> lines;
    lines.reserve(line_count);
    for (int i = 0; i < line_count; ++i) {
        lines.push_back("L" + std::to_string(i) + " <BO>bold<BO> \\<x\\> <XY> <NAME>\n");
    }
    return lines;
}

struct Lesson {
    Lesson() {
        machine::install_test_machine();
        machine::set_failure_reporter([](std::string_view) {});
        directions = testing::open_lesson_windows().directions;
    }
    ~Lesson() {
        player::end_lesson_directives();
        player::init_window_system();
        player::pool_release_all();
    }
    player::WindowRecord* directions = nullptr;
};

bool write_all(benchmark::State& state, player::WindowRecord* window,
               const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (!player::put_text(window, line)) {
            state.SkipWithError("put_text failed");
            return false;
        }
    }
    return true;
}

void report_per_line(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * line_count);
    state.counters["per_line"] = benchmark::Counter(
        line_count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PutTextShownWindow(benchmark::State& state) {
    const std::vector<std::string> lines = marked_up_lines();
    Lesson lesson;
    player::show_window(lesson.directions);
    for (auto _ : state) {
        if (!write_all(state, lesson.directions, lines)) break;
        state.PauseTiming();
        player::clear_window(lesson.directions);
        state.ResumeTiming();
    }
    report_per_line(state);
}
BENCHMARK(BM_PutTextShownWindow)->Unit(benchmark::kMillisecond);

void BM_PutTextHiddenWindowDeferred(benchmark::State& state) {
    const std::vector<std::string> lines = marked_up_lines();
    Lesson lesson;
    const std::uint16_t bit = player::window_bit(lesson.directions);
    for (auto _ : state) {
        state.PauseTiming();
        player::directive_state().output.deferred_mask |= bit;
        state.ResumeTiming();
        if (!write_all(state, lesson.directions, lines)) break;
        state.PauseTiming();
        player::discard_deferred_text(lesson.directions->kind);
        player::clear_window(lesson.directions);
        state.ResumeTiming();
    }
    report_per_line(state);
}
BENCHMARK(BM_PutTextHiddenWindowDeferred)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
