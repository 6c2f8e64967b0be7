#pragma once
// The test machine with an empty laboratory as drive O:, made afresh for
// every fuzz input: the host directory is emptied, the machine installed
// again, the drive table and the directory listings forgotten. The host
// directory is made once per process, under TARVO_FUZZ_LAB_DIR when it is
// set, else in /dev/shm when there is one (the tools write files on every
// input), and removed at exit.

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "common/machine/test_machine.h"
#include "fuzz/support/fuzz_input.h"

namespace tarvo::fuzz {

class FuzzLab {
public:
    // Starts the next input on a clean laboratory, the machine showing
    // `display_type` (the video initialisation reads it).
    static FuzzLab& fresh(int display_type = 5);

    // Writes `bytes` as they are at the lab-relative host path (directories
    // are made as needed).
    void write_file(std::string_view relative, std::string_view bytes);
    void make_directory(std::string_view relative);
    // Cuts the rest of `input` into one part per path and writes each part
    // at its lab-relative host path, in order.
    void write_parts(const FuzzInput& input, std::initializer_list<std::string_view> relatives);
    // The record directories of the batch tools, empty.
    void make_record_tree();
    // True when every file of the lab lies under the lab-relative host
    // directory `relative`: a name that led a writer elsewhere fails it.
    bool only_files_under(std::string_view relative) const;

    machine::TestMachine& machine() { return machine_; }
    const std::filesystem::path& root() const { return root_; }

private:
    FuzzLab();
    void clear(int display_type);

    std::filesystem::path root_;
    machine::TestMachine machine_;
};

}  // namespace tarvo::fuzz
