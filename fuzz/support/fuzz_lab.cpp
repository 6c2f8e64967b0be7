/*
 * Keeps one host directory per process and empties it for each fuzz input. A target calls fresh()
 * first, which builds the lab once and clears it on every call, then adds files through paths
 * joined to root_. After the code being fuzzed has run, only_files_under() can check where its
 * files ended up.
 */
#include "fuzz/support/fuzz_lab.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "common/host/process.h"
#include "common/machine/directory_names.h"
#include "common/machine/drives.h"

namespace tarvo::fuzz {

namespace {

std::filesystem::path make_host_directory() {
    std::error_code error;
    // libFuzzer ends a run without the exit handlers, so the runner names a
    // directory of its own to remove afterwards.
    const char* given = std::getenv("TARVO_FUZZ_LAB_DIR");
    std::filesystem::path base = given && *given ? given : "/dev/shm";
    if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
    std::string templ = (base / "tarvo-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place, so templ holds the real name afterwards. The name is
    // unique, so processes running side by side do not share a directory.
    if (!::mkdtemp(templ.data())) std::abort();
    return templ;
}

// A copy of the root, because remove_lab runs after the static FuzzLab is destroyed: the handler
// is registered inside the constructor, before the lab's own destructor is.
std::filesystem::path lab_root;

void remove_lab() {
    std::error_code ignored;
    std::filesystem::remove_all(lab_root, ignored);
}

}  // namespace

FuzzLab::FuzzLab() : root_(make_host_directory()) {
    lab_root = root_;
    std::atexit(remove_lab);
    // Nothing a made-up lesson says may start a program.
    machine::forbid_programs();
}

FuzzLab& FuzzLab::fresh(int display_type) {
    static FuzzLab lab;
    lab.clear(display_type);
    return lab;
}

void FuzzLab::clear(int display_type) {
    std::error_code ignored;
    // Only the contents go, so root_ and lab_root stay valid for the whole process.
    for (const auto& entry : std::filesystem::directory_iterator(root_, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    machine_ = machine::install_test_machine(display_type);
    machine::forget_directory_listings();
    machine::drive_table().unmap_all();
    machine::drive_table().map('O', root_);
    machine::drive_table().select_drive('O');
}

void FuzzLab::write_file(std::string_view relative, std::string_view bytes) {
    std::filesystem::path path = root_ / std::filesystem::path(relative);
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FuzzLab::make_directory(std::string_view relative) {
    std::error_code ignored;
    std::filesystem::create_directories(root_ / std::filesystem::path(relative), ignored);
}

void FuzzLab::write_parts(const FuzzInput& input,
                          std::initializer_list<std::string_view> relatives) {
    const auto parts = input.parts(relatives.size());
    auto part = parts.begin();
    for (std::string_view relative : relatives) write_file(relative, *part++);
}

void FuzzLab::make_record_tree() {
    for (const char* directory :
         {"TARVO/TRANSACT/LOGFILES", "TARVO/RECORDS/ERRORS", "TARVO/CAPTURE/C1"}) {
        make_directory(directory);
    }
}

bool FuzzLab::only_files_under(std::string_view relative) const {
    const std::filesystem::path allowed = root_ / std::filesystem::path(relative);
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(root_, error);
         !error && entry != std::filesystem::recursive_directory_iterator();
         entry.increment(error)) {
        if (entry->is_directory(error)) continue;
        // Against TARVO/TRANSACT, the file TARVO/RECORDS/AB becomes ../RECORDS/AB and fails, while
        // TARVO/TRANSACT/ROLL becomes ROLL and passes. Directories are skipped above, so the empty
        // ones from make_record_tree do not count.
        std::filesystem::path inside = entry->path().lexically_relative(allowed);
        if (inside.empty() || *inside.begin() == "..") return false;
    }
    // A walk cut short by an error counts as a failure.
    return !error;
}

}  // namespace tarvo::fuzz
