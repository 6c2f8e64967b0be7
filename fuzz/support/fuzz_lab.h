#pragma once
// The test machine with an empty laboratory as drive O:, made afresh for
// every fuzz input: the host directory is emptied, the machine installed
// again, the drive table and the directory listings forgotten. The host
// directory is made once per process, under TARVO_FUZZ_LAB_DIR when it is
// set, else in /dev/shm when there is one (the tools write files on every
// input), and removed at exit.

#include <filesystem>
#include <string_view>

#include "common/machine/test_machine.h"

namespace tarvo::fuzz {

class FuzzLab {
public:
    // Starts the next input on a clean laboratory.
    static FuzzLab& fresh();

    // Writes `bytes` as they are at the lab-relative host path (directories
    // are made as needed).
    void write_file(std::string_view relative, std::string_view bytes);
    void make_directory(std::string_view relative);
    // The record directories of the batch tools, empty.
    void make_record_tree();

    machine::TestMachine& machine() { return machine_; }
    const std::filesystem::path& root() const { return root_; }

private:
    FuzzLab();
    void clear();

    std::filesystem::path root_;
    machine::TestMachine machine_;
};

}  // namespace tarvo::fuzz
