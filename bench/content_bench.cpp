// Loading lesson content at the limits of the pools: the largest lesson
// script the pools hold, and a taskbase with as many index entries as the
// pools hold from which 500 tasks are loaded at random.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/machine/drives.h"
#include "common/machine/report.h"
#include "common/machine/test_machine.h"
#include "lesson/lesson_script.h"
#include "lesson/pools.h"
#include "lesson/taskbase.h"
#include "tests/harness/taskbase_writer.h"

namespace {

using namespace tarvo;

// A temporary laboratory mapped as O: for the whole run.
class BenchLab {
public:
    BenchLab() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "tarvo-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so templ holds the real directory name
        // only after this call, and root_ must be set from it afterwards.
        if (!::mkdtemp(templ.data())) std::abort();
        root_ = templ;
        machine::install_test_machine();
        machine::drive_table().unmap_all();
        machine::drive_table().map('O', root_);
        machine::drive_table().select_drive('O');
        machine::set_failure_reporter(
            [](std::string_view) {});  // out of memory is expected while probing
    }
    ~BenchLab() {
        // The error_code overload reports a failed removal through its argument instead of
        // throwing, which would end the program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    void write(const std::string& name, const std::string& bytes) const {
        // Opening for output truncates, so a short script written after a longer one of the same
        // name keeps none of the old tail.
        std::ofstream out(root_ / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path root_;
};

BenchLab& lab() {
    // Built on the first call and destroyed at program exit, so both benchmarks share one
    // directory and one O: drive.
    static BenchLab instance;
    return instance;
}

// A task as authors write them: options, directions, text, a question, a
// right and a wrong answer with feedback.
std::string script_task(int number) {
    std::string n = std::to_string(number);
    return "#task " + n + " <SCO><GIVE 2><MAX 3>\r\n" +
           "!Read the sentence and answer the question.\r\n" +
           "/Der Hund des Nachbarn bellt jeden Morgen um sieben Uhr, Satz " + n + ".\r\n" +
           "?Wann bellt der Hund?\r\n" + "+um sieben Uhr;Richtig!\r\n" + "&Gut gemacht.\r\n" +
           "-am Abend;Nein, am Morgen.\r\n";
}

std::string make_script(int tasks) {
    std::string script = "C Benchmark lesson\r\n@<NOPR>\r\n";
    for (int i = 1; i <= tasks; ++i) script += script_task(i);
    return script;
}

// One probe for largest_fitting. The pools are emptied first so that the answer depends on this
// script alone and not on what an earlier probe left behind.
bool script_loads(int tasks) {
    player::pool_release_all();
    lab().write("BIG.LSN", make_script(tasks));
    bool loaded = player::load_script("O:\\BIG.LSN") == 1;
    player::release_tasks();
    return loaded;
}

// The largest number of tasks for which `fits` holds (fits(1) must hold).
template <typename Fits>
int largest_fitting(int upper, Fits fits) {
    // Binary search: the answer stays within low..high, which needs `fits` to hold up to some size
    // and fail beyond it. If everything fits, the result is `upper` itself.
    int low = 1, high = upper;
    while (low < high) {
        // Rounds up so that the range always shrinks. With low 1 and high 2 the middle is 2;
        // rounding down would give 1, and a fit would set low to 1 again for ever.
        int middle = (low + high + 1) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

void BM_LoadLargestScript(benchmark::State& state) {
    // Static because the library may call this function several times with different iteration
    // counts; the search runs once, before the timed loop.
    static const int tasks = largest_fitting(20000, script_loads);
    player::pool_release_all();
    std::string script = make_script(tasks);
    // The last probe may have left a script of another size in BIG.LSN, so the chosen one is
    // written again.
    lab().write("BIG.LSN", script);
    std::size_t blocks = 0, bytes = 0;
    for (auto _ : state) {
        int result = player::load_script("O:\\BIG.LSN");
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        if (result != 1) state.SkipWithError("the script did not load");
        // The pool figures are read before release_tasks, while the lesson is still loaded, and
        // with the timer stopped.
        blocks = static_cast<std::size_t>(player::pool_block_count(player::task_pool));
        bytes = player::pool_bytes_used(player::task_pool);
        player::release_tasks();
        state.ResumeTiming();
    }
    state.counters["tasks"] = tasks;
    state.counters["script_bytes"] = static_cast<double>(script.size());
    state.counters["pool4_blocks"] = static_cast<double>(blocks);
    state.counters["pool4_bytes_used"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * script.size()));
}
BENCHMARK(BM_LoadLargestScript)->Unit(benchmark::kMillisecond);

constexpr int loads_per_run = 500;

std::string make_taskbase(int entries) {
    std::vector<testing::TaskbaseTask> tasks;
    tasks.reserve(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        tasks.push_back(
            {"w" + std::to_string(i),
             0xA3BD,
             -1,
             3,
             1,
             {"?Translate: the house", "+das Haus;Richtig!", "-die Haus;Der Artikel!"}});
    }
    return testing::make_taskbase(tasks);
}

// Attaches the taskbase and loads `loads` of its tasks at random: 1 when
// all of it fitted the pools.
bool attach_and_load(int loads, std::mt19937& random) {
    if (player::attach_taskbase("O:\\WORDS.TB") != 1) return false;
    std::vector<player::TaskbaseEntry*> entries;
    for (player::TaskbaseEntry* e = player::taskbase_index(); e; e = e->next) entries.push_back(e);
    // Shuffling the whole index and taking its first `loads` entries picks tasks at random without
    // loading one twice. This and the walk above are part of the timed work.
    std::shuffle(entries.begin(), entries.end(), random);
    if (static_cast<int>(entries.size()) < loads) return false;
    for (int i = 0; i < loads; ++i) {
        if (!player::load_task(*entries[static_cast<std::size_t>(i)])) return false;
    }
    return true;
}

bool taskbase_fits(int entries) {
    // attach_and_load refuses an index shorter than `loads`, so without this line small sizes
    // would count as not fitting and mislead the binary search, which needs fits(1) to hold.
    if (entries < loads_per_run) return true;
    player::pool_release_all();
    lab().write("WORDS.TB", make_taskbase(entries));
    // A fixed seed makes a probe of a given size pick the same tasks on every run.
    std::mt19937 random(1);
    bool fits = attach_and_load(loads_per_run, random);
    player::release_tasks();
    return fits;
}

void BM_AttachLargestTaskbaseAndLoad500(benchmark::State& state) {
    static const int entries = largest_fitting(20000, taskbase_fits);
    player::pool_release_all();
    std::string base = make_taskbase(entries);
    lab().write("WORDS.TB", base);
    // Seeded once outside the loop, so successive iterations load different selections, yet the
    // sequence repeats from run to run.
    std::mt19937 random(2);
    std::size_t index_blocks = 0, task_blocks = 0;
    for (auto _ : state) {
        bool fits = attach_and_load(loads_per_run, random);
        state.PauseTiming();
        if (!fits) state.SkipWithError("the taskbase did not fit");
        // Both counts are taken before the release, with the index attached and the loaded tasks
        // still held.
        index_blocks = static_cast<std::size_t>(player::pool_block_count(player::taskbase_pool));
        task_blocks = static_cast<std::size_t>(player::pool_block_count(player::task_pool));
        player::release_tasks();
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    state.counters["file_bytes"] = static_cast<double>(base.size());
    state.counters["pool51_blocks"] = static_cast<double>(index_blocks);
    state.counters["pool4_blocks"] = static_cast<double>(task_blocks);
}
BENCHMARK(BM_AttachLargestTaskbaseAndLoad500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
