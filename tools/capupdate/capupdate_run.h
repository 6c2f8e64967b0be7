#pragma once
// The steps of capupdate and the state that lasts from pass to pass.

#include <ostream>
#include <set>
#include <string>

#include "common/machine/dos_directory.h"
#include "common/machine/dos_error.h"
#include "common/machine/dos_files.h"
#include "common/records/claimed_files.h"
#include "tools/capupdate/capture_pass.h"

namespace tarvo::tools::capupdate {

struct CaptureUpdate {
    std::ostream& out;
    std::ostream& err;
    bool single_pass = true;
    std::size_t files_per_pass = 0;
    // Capture files this run reported and left in place; later passes pass them by.
    std::set<std::string> left_in_place;
    // The transaction directory, resolved once for the run.
    machine::DosDirectory transact;
    // Batch mode: the capture files listed at the first pass, and the next
    // one to read. Files a player leaves meanwhile wait for the next run.
    std::vector<records::ClaimedInput> listed;
    std::size_t next_listed = 0;
    bool have_listed = false;
    // Batch mode: the students whose sessions are in progress when the run
    // begins; their capture files wait for a later run.
    std::set<std::string> students_writing;
};

// stopped: a capture file could not be claimed for a full disk or an I/O error.
enum class ReadResult { no_files, read, stopped };

// Reads the pass's capture files; `more_files` tells whether files are left for another pass.
ReadResult read_files(CaptureUpdate& run, CapturePass& pass, bool& more_files);
// Reads the script's task lines; false when the script cannot be opened.
bool map_file(CaptureUpdate& run, const CaptureLesson& lesson, std::vector<ChainLink>& chain);
// Writes the new lesson capture file as its temporary file; false when the run must stop.
bool update_file(CaptureUpdate& run, CaptureLesson& lesson, const std::vector<ChainLink>& chain,
                 const std::vector<std::string>& ids);
// Batch mode: gives a claimed file none of whose answers were merged its
// player's name back, so it stays as it was (one whose name was taken
// meanwhile stays claimed, for the next run); release_claims does so for
// every file of a pass that stopped.
void release(CaptureUpdate& run, const std::string& name, const std::string& claimed);
void release_claims(CaptureUpdate& run, const CapturePass& pass);
// Single-pass mode: replaces each lesson capture file by its temporary file.
void delete_files(CaptureUpdate& run, CapturePass& pass);

// Batch mode. A pass's steps after its temporary files are written: the
// lesson capture files to replace and the capture files to delete. They go
// to the journal before any of them is carried out.
struct PassSteps {
    std::vector<std::string> replaced;  // lesson capture file paths
    struct Input {
        std::string name;
        std::string fingerprint;
    };
    std::vector<Input> inputs;
};
inline constexpr std::string_view capupdate_journal_title = "TARVO CAPUPDATE JOURNAL";
// Writes the pass's journal and carries it out; false (reported) when the
// run must stop: whatever is not done yet the next run finishes.
bool commit_pass(CaptureUpdate& run, const CapturePass& pass);
// Finishes the pass a stopped run left in the journal; false when it cannot.
bool finish_stopped_pass(CaptureUpdate& run);
std::vector<std::string> journal_steps(const PassSteps& steps);
bool read_journal_steps(const std::vector<std::string>& lines, PassSteps& steps);

// The message of a failed replacement: which step failed, and why.
void print_replace_failure(std::ostream& err, const std::string& temporary,
                           const std::string& target, machine::ReplaceStep step,
                           machine::DosError error);

// "<prefix><system error text>\n".
void print_system_error(std::ostream& err, std::string_view prefix, machine::DosError error);

}  // namespace tarvo::tools::capupdate
