#pragma once
// Records (byte strings) put in a caller's order with memory that does not
// grow with their number: they are gathered up to a bound, each such run is
// sorted, and when there is more than one run they go to a work file and
// are read back merged, as often as the caller needs them in order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/dos_directory.h"
#include "common/machine/dos_error.h"
#include "common/machine/dos_files.h"

namespace tarvo::tools::recupdate {

class SortedRuns {
public:
    using Less = bool (*)(std::string_view, std::string_view);
    // The work file is `work_name` in `directory`: a name no player or tool
    // file has, removed when the runs go; one a stopped run left is made anew.
    SortedRuns(machine::DosDirectory& directory, std::string work_name, Less less,
               std::size_t run_bytes);
    SortedRuns(const SortedRuns&) = delete;
    SortedRuns& operator=(const SortedRuns&) = delete;
    ~SortedRuns();

    // None, or why the work file could not be written.
    machine::DosError add(std::string_view record);
    // After the last add: the records are ready to be read in order.
    machine::DosError finish();
    std::uint64_t size() const { return count_; }
    bool spilled() const { return !runs_.empty(); }

    // The records in order (equal ones in the order they were added), from
    // the start each time one is made.
    class Reader {
    public:
        // False at the end, or when the work file cannot be read (error()).
        bool next(std::string_view& record);
        machine::DosError error() const { return error_; }

    private:
        friend class SortedRuns;
        struct Run {
            machine::DosFile file;
            std::uint64_t left = 0;  // bytes of the run not read yet
            std::string record;      // the run's current record
        };
        bool advance(Run& run);
        const SortedRuns* runs_ = nullptr;
        std::size_t position_ = 0;  // in memory: the next of the sorted records
        std::vector<std::unique_ptr<Run>> open_;
        std::vector<std::size_t> heap_;  // of open_ indices with a current record
        std::size_t last_ = SIZE_MAX;    // the run whose record was handed out
        machine::DosError error_ = machine::DosError::none;
    };
    Reader read() const;

private:
    struct Extent {
        std::uint64_t offset = 0;
        std::uint64_t bytes = 0;
    };
    void sort_gathered();
    machine::DosError spill();
    std::string_view gathered(std::uint32_t offset) const;

    machine::DosDirectory& directory_;
    std::string work_name_;
    Less less_;
    std::size_t run_bytes_;
    // Each record as its length (4 bytes) and its bytes.
    std::string buffer_;
    std::vector<std::uint32_t> offsets_;
    std::vector<Extent> runs_;
    machine::DosFile work_;
    std::uint64_t written_ = 0;
    bool made_work_file_ = false;
    std::uint64_t count_ = 0;
};

}  // namespace tarvo::tools::recupdate
