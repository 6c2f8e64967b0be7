#pragma once
// The steps of capupdate and the state that lasts from pass to pass.

#include <ostream>
#include <set>
#include <string>

#include "common/machine/dos_error.h"
#include "tools/capupdate/capture_pass.h"

namespace tarvo::tools::capupdate {

struct CaptureUpdate {
    std::ostream& out;
    std::ostream& err;
    bool single_pass = true;
    std::size_t files_per_pass = 0;
    // Capture files this run reported and left in place; later passes pass them by.
    std::set<std::string> left_in_place;
};

enum class ReadResult { no_files, read };

// Reads the pass's capture files; `more_files` tells whether files are left for another pass.
ReadResult read_files(CaptureUpdate& run, CapturePass& pass, bool& more_files);
// Reads the script's task lines; false when the script cannot be opened.
bool map_file(CaptureUpdate& run, const CaptureLesson& lesson, std::vector<ChainLink>& chain);
// Writes the new lesson capture file as its temporary file; false when the run must stop.
bool update_file(CaptureUpdate& run, CaptureLesson& lesson, const std::vector<ChainLink>& chain,
                 const std::vector<std::string>& ids);
// Replaces each lesson capture file by its temporary file.
void delete_files(CaptureUpdate& run, CapturePass& pass);
// Batch mode: deletes the capture files whose responses are all in place.
void delete_capture_files(CaptureUpdate& run, const CapturePass& pass);

// "<prefix><system error text>\n".
void print_system_error(std::ostream& err, std::string_view prefix, machine::DosError error);

}  // namespace tarvo::tools::capupdate
