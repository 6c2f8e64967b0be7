// Painting of the window manager on the test machine: showing and hiding a
// full-screen window (alone, and over a window it covers), and writing 1,000
// lines into a follow-cursor window that scrolls. Counters per operation: the
// cells stored into video memory, the one-line BIOS scrolls, and the bytes the
// terminal renderer sends to bring a terminal up to date afterwards.
#include <benchmark/benchmark.h>

#include <string>

#include "common/host/terminal_renderer.h"
#include "common/machine/machine.h"
#include "common/machine/test_machine.h"
#include "lesson/edition.h"
#include "lesson/pools.h"
#include "player/screen/screen_counters.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"

namespace tarvo::player {
namespace {

void start_bench_screen() {
    machine::install_test_machine(5);
    set_current_edition(Edition::general);
    pool_release_all();
    start_screen();
}

// A full-screen window full of text: 22 rows of 78 characters, its letters
// shifted by `seed` so that two such windows look different.
WindowRecord* full_screen_window(WindowKind kind, int seed) {
    WindowRecord* window = create_window({.kind = kind,
                                          .frame = Frame::with_title,
                                          .title = "LESSON",
                                          .top = 0,
                                          .left = 0,
                                          .height = 24,
                                          .width = 80,
                                          .cursor = CursorStyle::underline});
    std::string text;
    for (int row = 0; row < 22; ++row) {
        if (row > 0) text += '\n';
        for (int col = 0; col < 78; ++col) text += static_cast<char>('a' + (row + col + seed) % 26);
    }
    write_text(window, text);
    return window;
}

// The renderer of a truecolor terminal of a kind: 0 the xterm family (any
// glyph repeated), 1 tmux (one-byte glyphs repeated, lines from the DEC
// set, erases in the pen's background), 2 the Linux console (no repeats,
// erases in the pen), 3 GNU screen (no repeats, erases in the default colours).
machine::TerminalRenderer make_renderer(std::int64_t kind) {
    using machine::ErasedBlanks;
    using machine::GlyphRepeats;
    struct Kind {
        GlyphRepeats repeats;
        ErasedBlanks erased_blanks;
        bool line_drawing_set;
    };
    constexpr Kind kinds[] = {{GlyphRepeats::any, ErasedBlanks::pen_colours, false},
                              {GlyphRepeats::one_byte, ErasedBlanks::pen_background, true},
                              {GlyphRepeats::none, ErasedBlanks::pen_colours, false},
                              {GlyphRepeats::none, ErasedBlanks::default_colours, false}};
    const Kind& chosen = kinds[kind];
    return machine::TerminalRenderer(
        machine::RendererSettings{machine::ColourDepth::truecolor, 5, machine::CharacterSet::cp437,
                                  chosen.repeats, chosen.erased_blanks, chosen.line_drawing_set});
}
constexpr const char* kind_names[] = {"xterm", "tmux", "linux console", "GNU screen"};

std::size_t bytes_to_show(machine::TerminalRenderer& renderer) {
    return renderer.render(machine::the_machine().video).size();
}

struct Measured {
    std::uint64_t stores = 0;
    std::uint64_t scrolls = 0;
    std::size_t bytes = 0;
};

// One run of `operation` with its counts and the renderer's bytes after it.
template <typename Operation>
Measured measure(machine::TerminalRenderer& renderer, Operation operation) {
    reset_screen_counters();
    operation();
    return {screen_counters().cell_stores, screen_counters().bios_scrolls, bytes_to_show(renderer)};
}

void BM_ShowAndHideFullScreenWindow(benchmark::State& state) {
    start_bench_screen();
    bool over_another = state.range(0) != 0;
    std::int64_t kind = state.range(1);
    if (over_another) show_window(full_screen_window(WindowKind::menu_window, 7));
    WindowRecord* window = full_screen_window(WindowKind::question_window, 0);
    for (auto _ : state) {
        show_window(window);
        hide_window(window);
    }
    machine::TerminalRenderer renderer = make_renderer(kind);
    bytes_to_show(renderer);
    Measured shown = measure(renderer, [&] { show_window(window); });
    Measured hidden = measure(renderer, [&] { hide_window(window); });
    state.counters["stores_per_show"] = static_cast<double>(shown.stores);
    state.counters["stores_per_hide"] = static_cast<double>(hidden.stores);
    state.counters["bytes_per_show"] = static_cast<double>(shown.bytes);
    state.counters["bytes_per_hide"] = static_cast<double>(hidden.bytes);
    state.SetLabel(std::string(over_another ? "over a full-screen window" : "alone") + ", " +
                   kind_names[kind]);
}
BENCHMARK(BM_ShowAndHideFullScreenWindow)->ArgsProduct({{0, 1}, {0, 1, 2, 3}});

constexpr int lines_written = 1000;

std::string numbered_line(int n) {
    return "Line " + std::to_string(n) + " of the text that scrolls through the question window\n";
}

void write_lines(WindowRecord* window) {
    for (int n = 0; n < lines_written; ++n) write_text(window, numbered_line(n));
}

void BM_Write1000LinesIntoScrollingWindow(benchmark::State& state) {
    start_bench_screen();
    WindowRecord* window = create_window({.kind = WindowKind::question_window,
                                          .frame = Frame::with_title,
                                          .title = "LESSON",
                                          .top = 0,
                                          .left = 0,
                                          .height = 24,
                                          .width = 80,
                                          .cursor = CursorStyle::underline});
    show_window(window);
    for (auto _ : state) {
        clear_window(window);
        write_lines(window);
    }
    state.SetItemsProcessed(state.iterations() * lines_written);

    // The counts of one run: the renderer once at the end (as before a key
    // is read), and after every line (the most a terminal could be sent).
    clear_window(window);
    machine::TerminalRenderer renderer = make_renderer(state.range(0));
    bytes_to_show(renderer);
    Measured once = measure(renderer, [&] { write_lines(window); });
    clear_window(window);
    bytes_to_show(renderer);
    std::size_t bytes_every_line = 0;
    for (int n = 0; n < lines_written; ++n) {
        write_text(window, numbered_line(n));
        bytes_every_line += bytes_to_show(renderer);
    }
    state.counters["stores_per_line"] = static_cast<double>(once.stores) / lines_written;
    state.counters["scrolls_per_line"] = static_cast<double>(once.scrolls) / lines_written;
    state.counters["bytes_rendered_once"] = static_cast<double>(once.bytes);
    state.counters["bytes_per_line_rendered_each"] =
        static_cast<double>(bytes_every_line) / lines_written;
    state.SetLabel(kind_names[state.range(0)]);
}
BENCHMARK(BM_Write1000LinesIntoScrollingWindow)->DenseRange(0, 3);

}  // namespace
}  // namespace tarvo::player

BENCHMARK_MAIN();
