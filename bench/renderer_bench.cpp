// What the renderer sends to the terminal: a full-screen change (every cell
// new, the attribute changing often) and one changed cell, in truecolor and
// 256 colours. Counters: bytes per present.
//
// And every screen of the sample tour (demo/TARVO/LAB1/TOUR.LSN; the benchmark
// fails when it is missing or shows next to nothing), played on the test machine with the
// answers a student would type, in truecolor, 256 and 16 colours: the bytes
// sent for each typed character (mean and worst), the bytes sent for each
// UTF-8 byte of the cells that changed (over the tour, and the worst screen
// that changed at least two rows' worth), and the same for each screen drawn
// whole (full_ratio: best and worst screen), for each kind of terminal (the
// xterm family, tmux, the Linux console, GNU screen: what they repeat, what
// their erase leaves, whether they draw lines from the DEC set). The table of
// the screens that changed is printed once before the benchmarks run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/host/terminal_renderer.h"
#include "common/machine/charset.h"
#include "tests/harness/lesson_fixture.h"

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

constexpr const char* tour_lesson = TARVO_SOURCE_DIR "/demo/TARVO/LAB1/TOUR.LSN";

// One screen the student saw, and whether it answered a typed character.
struct TourScreen {
    VideoState video;
    bool after_typed_character = false;
};

// Counts the keys the scripted keyboard hands out.
class CountingKeys final : public KeySource {
public:
    explicit CountingKeys(std::unique_ptr<KeySource> keys) : keys_(std::move(keys)) {}
    bool wait_for_keys(KeyQueue& queue, int timeout_ms) override {
        std::size_t before = queue.size();
        bool more = keys_->wait_for_keys(queue, timeout_ms);
        given += queue.size() - before;
        return more;
    }
    std::size_t given = 0;

private:
    std::unique_ptr<KeySource> keys_;
};

// Keeps a copy of every screen presented, with the keys handed out by then.
class TourDisplay final : public DisplaySink {
public:
    explicit TourDisplay(const CountingKeys& keys) : keys_(keys) {}
    void present(const VideoState& video) override { screens.push_back({video, keys_.given}); }
    void bell() override {}

    struct Shown {
        VideoState video;
        std::size_t keys_given;
    };
    std::vector<Shown> screens;

private:
    const CountingKeys& keys_;
};

class TourPlay : public testing::LessonFixture {
public:
    std::vector<TourScreen> play_tour() {
        SetUp();
        std::vector<bool> typed;  // per key of the script: a typed character
        auto key = [&](KeyWord word) {
            type_keys({word});
            typed.push_back(false);
        };
        auto text = [&](std::string_view characters) {
            for (char c : characters) {
                type_text(std::string(1, c));
                typed.push_back(true);
            }
        };
        auto task = [&](std::initializer_list<std::string_view> answers) {
            key(keys::space);  // the directions
            for (std::string_view answer : answers) {
                text(answer);
                key(keys::enter);
                key(keys::space);  // the feedback
            }
        };
        key(keys::space);
        key(keys::enter);
        task({"dog", "cat"});
        task({"on the floor", "on the sofa"});
        task({"bonjour"});
        key(keys::space);
        text("e");
        key(keys::function_key(1));
        text("t");
        text("e");
        key(keys::function_key(1));
        key(keys::enter);
        key(keys::space);
        task({"beatifull", "beautiful"});
        task({"le", "la", "les"});
        task({"ecureil"});
        key(keys::function_key(6));
        key(keys::space);
        key(keys::space);
        key(keys::space);
        for (int i = 0; i < 3; ++i) {
            key(keys::escape);
            key(testing::key_for_character('y'));
        }

        auto counting = std::make_unique<CountingKeys>(std::move(machine::the_machine().keyboard));
        auto display = std::make_unique<TourDisplay>(*counting);
        TourDisplay* shown = display.get();
        machine::the_machine().keyboard = std::move(counting);
        machine::the_machine().display = std::move(display);

        std::ifstream in(tour_lesson, std::ios::binary);
        std::string script;
        for (char c : std::string((std::istreambuf_iterator<char>(in)), {})) {
            if (c != '\r') script += c;
        }
        if (script.empty()) {
            std::fprintf(stderr, "renderer_bench: no lesson at %s\n", tour_lesson);
            std::exit(1);
        }
        play(script);

        std::vector<TourScreen> screens;
        std::size_t keys_seen = 0;
        for (const TourDisplay::Shown& screen : shown->screens) {
            // The first screen after a key: the one that answers it.
            bool answers_typed = screen.keys_given != keys_seen && screen.keys_given > 0 &&
                                 screen.keys_given <= typed.size() && typed[screen.keys_given - 1];
            keys_seen = screen.keys_given;
            screens.push_back({screen.video, answers_typed});
        }
        display_ = nullptr;
        machine_.keyboard->clear();
        TearDown();
        return screens;
    }

private:
    void TestBody() override {}
};

// A tour that shows next to nothing measures nothing: the benchmark stops.
const std::vector<TourScreen>& tour_screens() {
    static const std::vector<TourScreen> screens = [] {
        std::vector<TourScreen> played = TourPlay().play_tour();
        auto typed = std::count_if(played.begin(), played.end(),
                                   [](const TourScreen& s) { return s.after_typed_character; });
        if (played.size() < 10 || typed < 10) {
            std::fprintf(stderr, "renderer_bench: the tour showed %zu screens, %ld typed\n",
                         played.size(), static_cast<long>(typed));
            std::exit(1);
        }
        return played;
    }();
    return screens;
}

// Every screen of the tour that changed: its changed cells and their bytes,
// then the bytes sent and their ratio to the changed bytes per depth, for
// each class of terminal.
// A screen with at least two rows' worth of changed cells: a task drawn, a
// window shown or closed.
constexpr int changed_screen_cells = 2 * screen_columns;

struct ScreenFigures {
    int changed_cells = 0;
    std::size_t changed_bytes = 0;  // UTF-8 bytes of the changed cells' glyphs
    std::size_t sent = 0;
};

std::vector<ScreenFigures> render_tour(ColourDepth depth, const TerminalKind& terminal) {
    TerminalRenderer renderer(RendererSettings{depth, 5, CharacterSet::cp437, terminal.repeats,
                                               terminal.erased_blanks, terminal.line_drawing_set});
    std::vector<ScreenFigures> figures;
    const VideoState* previous = nullptr;
    std::string glyph;
    for (const TourScreen& screen : tour_screens()) {
        ScreenFigures figure;
        for (int i = 0; i < screen_cells; ++i) {
            if (previous != nullptr && previous->cells[i] == screen.video.cells[i]) continue;
            ++figure.changed_cells;
            glyph.clear();
            append_glyph_utf8(glyph, cell_character(screen.video.cells[i]), CharacterSet::cp437);
            figure.changed_bytes += glyph.size();
        }
        figure.sent = renderer.render(screen.video).size();
        figures.push_back(figure);
        previous = &screen.video;
    }
    return figures;
}

// Each screen of the tour drawn whole on a terminal that shows nothing yet
// (as after a resize): the bytes sent for each UTF-8 byte of its cells.
std::vector<double> repaint_ratios(ColourDepth depth, const TerminalKind& terminal) {
    std::vector<double> ratios;
    std::string glyph;
    for (const TourScreen& screen : tour_screens()) {
        std::size_t cell_bytes = 0;
        for (Cell cell : screen.video.cells) {
            glyph.clear();
            append_glyph_utf8(glyph, cell_character(cell), CharacterSet::cp437);
            cell_bytes += glyph.size();
        }
        TerminalRenderer renderer(RendererSettings{depth, 5, CharacterSet::cp437, terminal.repeats,
                                                   terminal.erased_blanks,
                                                   terminal.line_drawing_set});
        ratios.push_back(static_cast<double>(renderer.render(screen.video).size()) /
                         static_cast<double>(cell_bytes));
    }
    return ratios;
}

void tour(benchmark::State& state, ColourDepth depth, int terminal) {
    std::vector<ScreenFigures> figures;
    for (auto _ : state) {
        figures = render_tour(depth, terminal_kinds[terminal]);
        benchmark::DoNotOptimize(figures.data());
    }
    const std::vector<TourScreen>& screens = tour_screens();
    double typed_sum = 0;
    double typed_worst = 0;
    int typed = 0;
    double sent = 0;
    double changed = 0;
    double changed_worst = 0;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const ScreenFigures& figure = figures[i];
        if (screens[i].after_typed_character) {
            typed_sum += static_cast<double>(figure.sent);
            typed_worst = std::max(typed_worst, static_cast<double>(figure.sent));
            ++typed;
        }
        if (figure.changed_cells == 0) continue;
        sent += static_cast<double>(figure.sent);
        changed += static_cast<double>(figure.changed_bytes);
        if (figure.changed_cells >= changed_screen_cells) {
            changed_worst = std::max(changed_worst, static_cast<double>(figure.sent) /
                                                        static_cast<double>(figure.changed_bytes));
        }
    }
    std::vector<double> repaints = repaint_ratios(depth, terminal_kinds[terminal]);
    state.counters["screens"] = static_cast<double>(figures.size());
    state.counters["typed_chars"] = typed;
    state.counters["typed_bytes_mean"] = typed > 0 ? typed_sum / typed : 0;
    state.counters["typed_bytes_worst"] = typed_worst;
    state.counters["tour_ratio"] = changed > 0 ? sent / changed : 0;
    state.counters["changed_ratio_worst"] = changed_worst;
    state.counters["full_ratio_best"] = *std::min_element(repaints.begin(), repaints.end());
    state.counters["full_ratio_worst"] = *std::max_element(repaints.begin(), repaints.end());
}

void print_tour_table() {
    const std::vector<TourScreen>& screens = tour_screens();
    for (const TerminalKind& terminal : terminal_kinds) {
        std::vector<ScreenFigures> depths[3] = {render_tour(ColourDepth::truecolor, terminal),
                                                render_tour(ColourDepth::indexed256, terminal),
                                                render_tour(ColourDepth::ansi16, terminal)};
        std::printf("%s\n", terminal.name);
        std::printf("tour screen  cells  bytes | truecolor      | 256 colours    | 16 colours\n");
        for (std::size_t i = 0; i < screens.size(); ++i) {
            const ScreenFigures& figure = depths[0][i];
            if (figure.changed_cells == 0) continue;
            std::printf("%4zu%s       %5d  %5zu", i, screens[i].after_typed_character ? "t" : " ",
                        figure.changed_cells, figure.changed_bytes);
            for (const std::vector<ScreenFigures>& depth : depths) {
                std::printf(
                    " | %6zu %5.2fx ", depth[i].sent,
                    static_cast<double>(depth[i].sent) / static_cast<double>(figure.changed_bytes));
            }
            std::printf("\n");
        }
    }
    std::printf("(t: the screen after a typed character)\n");
}

BENCHMARK_CAPTURE(tour, truecolor, ColourDepth::truecolor, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, colours256, ColourDepth::indexed256, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, colours16, ColourDepth::ansi16, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, truecolor_tmux, ColourDepth::truecolor, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, colours256_tmux, ColourDepth::indexed256, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, colours16_tmux, ColourDepth::ansi16, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, truecolor_linux, ColourDepth::truecolor, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, colours256_linux, ColourDepth::indexed256, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, colours16_linux, ColourDepth::ansi16, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, truecolor_screen, ColourDepth::truecolor, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, colours256_screen, ColourDepth::indexed256, 3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tour, colours16_screen, ColourDepth::ansi16, 3)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(full_screen_change, truecolor, ColourDepth::truecolor);
BENCHMARK_CAPTURE(full_screen_change, colours256, ColourDepth::indexed256);
BENCHMARK_CAPTURE(one_cell_change, truecolor_same_pen, ColourDepth::truecolor, false);
BENCHMARK_CAPTURE(one_cell_change, truecolor_new_pen, ColourDepth::truecolor, true);
BENCHMARK_CAPTURE(one_cell_change, colours256_new_pen, ColourDepth::indexed256, true);
BENCHMARK(nothing_changed);

}  // namespace
}  // namespace tarvo::machine

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tarvo::machine::print_tour_table();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
