// What the renderer sends to the terminal: a full-screen change (every cell
// new, the attribute changing often) and one changed cell, in truecolor and
// 256 colours. Counters: bytes per present.
#include <benchmark/benchmark.h>

#include "common/machine/terminal_renderer.h"

namespace tarvo::machine {
namespace {

VideoState screen_of(std::uint8_t seed) {
    VideoState video;
    for (int i = 0; i < screen_cells; ++i) {
        // Windows of a few attributes, text in them: a pen change every 8 cells.
        auto attribute = static_cast<std::uint8_t>(0x17 + ((i / 8 + seed) % 5) * 0x10);
        auto character = static_cast<std::uint8_t>('A' + (i + seed) % 26);
        video.cells[i] = make_cell(character, attribute);
    }
    return video;
}

void full_screen_change(benchmark::State& state, ColourDepth depth) {
    TerminalRenderer renderer(RendererSettings{depth, 5, CharacterSet::cp437});
    VideoState screens[2] = {screen_of(0), screen_of(1)};
    renderer.render(screens[1]);
    std::size_t bytes = 0;
    int which = 0;
    for (auto _ : state) {
        std::string out = renderer.render(screens[which]);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
        which ^= 1;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// One cell changes between presents. `new_pen`: its attribute alternates, so
// every present sets the pen; otherwise it keeps the pen, as typing in an
// answer does.
void one_cell_change(benchmark::State& state, ColourDepth depth, bool new_pen) {
    TerminalRenderer renderer(RendererSettings{depth, 5, CharacterSet::cp437});
    VideoState video = screen_of(0);
    renderer.render(video);
    std::size_t bytes = 0;
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        std::uint8_t attribute = new_pen && odd ? 0x1F : 0x4E;
        video.cells[12 * screen_columns + 40] = make_cell(odd ? 'a' : 'b', attribute);
        std::string out = renderer.render(video);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void nothing_changed(benchmark::State& state) {
    TerminalRenderer renderer(RendererSettings{ColourDepth::truecolor, 5, CharacterSet::cp437});
    VideoState video = screen_of(0);
    renderer.render(video);
    for (auto _ : state) benchmark::DoNotOptimize(renderer.render(video));
}

BENCHMARK_CAPTURE(full_screen_change, truecolor, ColourDepth::truecolor);
BENCHMARK_CAPTURE(full_screen_change, colours256, ColourDepth::indexed256);
BENCHMARK_CAPTURE(one_cell_change, truecolor_same_pen, ColourDepth::truecolor, false);
BENCHMARK_CAPTURE(one_cell_change, truecolor_new_pen, ColourDepth::truecolor, true);
BENCHMARK_CAPTURE(one_cell_change, colours256_new_pen, ColourDepth::indexed256, true);
BENCHMARK(nothing_changed);

}  // namespace
}  // namespace tarvo::machine

BENCHMARK_MAIN();
