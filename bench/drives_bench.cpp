// The costs of the drive layer that grow with a laboratory: resolving a name
// in a large directory (records, transact) and listing one (the lesson menu,
// the batch tools' searches).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/machine/dos_files.h"
#include "common/machine/drives.h"
#include "common/machine/find_file.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvo::machine;

// A drive O: with one directory of `count` files, spelt in lower case so
// that a lookup by another spelling has to read the directory.
class LargeDirectory {
public:
    explicit LargeDirectory(int count) {
        std::string templ = (fs::temp_directory_path() / "tarvo-bench-XXXXXX").string();
        root_ = ::mkdtemp(templ.data());
        fs::create_directories(root_ / "tarvo" / "records");
        for (int i = 0; i < count; ++i) {
            std::ofstream(root_ / "tarvo" / "records" / ("st" + std::to_string(100000 + i)));
        }
        drive_table().unmap_all();
        drive_table().map('O', root_);
        drive_table().select_drive('O');
    }
    ~LargeDirectory() {
        drive_table().unmap_all();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

private:
    fs::path root_;
};

void resolve_repeatedly(benchmark::State& state, const char* dos_path) {
    LargeDirectory lab(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ResolvedPath resolved = drive_table().resolve(dos_path);
        benchmark::DoNotOptimize(resolved);
    }
}

// The exact host spelling: no directory is read.
void BM_ResolveExactName(benchmark::State& state) {
    resolve_repeatedly(state, "\\tarvo\\records\\st100007");
}
BENCHMARK(BM_ResolveExactName)->Arg(100)->Arg(5000);

// Another spelling, or a name not there yet (a file about to be made): the
// kept listing of the directory answers.
void BM_ResolveOtherSpelling(benchmark::State& state) {
    resolve_repeatedly(state, "\\TARVO\\RECORDS\\ST100007");
}
BENCHMARK(BM_ResolveOtherSpelling)->Arg(100)->Arg(5000);

void BM_ResolveMissingName(benchmark::State& state) {
    resolve_repeatedly(state, "\\tarvo\\records\\st100007.$$$");
}
BENCHMARK(BM_ResolveMissingName)->Arg(100)->Arg(5000);

void BM_ListDirectory(benchmark::State& state) {
    LargeDirectory lab(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string name;
        std::uint16_t attribute = attribute_directory;
        int found = 0;
        for (bool more = find_file("O:\\TARVO\\RECORDS\\*.*", name, attribute); more;
             more = find_file(nullptr, name, attribute)) {
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ListDirectory)->Arg(100)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
