#pragma once
// The steps of capupdate and the state that lasts from pass to pass.

#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "common/machine/dos_directory.h"
#include "common/machine/dos_error.h"
#include "common/machine/dos_files.h"
#include "common/records/claimed_files.h"
#include "common/records/tool_messages.h"
#include "tools/capupdate/capture_pass.h"

namespace tarvo::tools::capupdate {

struct CaptureUpdate {
    std::ostream& out;
    std::ostream& err;
    bool single_pass = true;
    std::size_t files_per_pass = 0;
    // Capture files this run reported and left in place; later passes pass them by.
    std::set<std::string> left_in_place{};
    // The transaction directory, resolved once for the run.
    machine::DosDirectory transact{};
    // Batch mode: the capture files listed at the first pass, and the next
    // one to read. Files a player leaves meanwhile wait for the next run.
    std::vector<records::ClaimedInput> listed{};
    std::size_t next_listed = 0;
    bool have_listed = false;
    // The names listed (the player's names), less the ones this run deleted:
    // a mark of a name that is gone is dropped.
    std::set<std::string> present{};
    // The marks of each lesson capture file met, read once (merged_marks.h).
    std::map<std::string, std::set<std::string>> marks{};
    // The errors directory, for capture files without an id line.
    machine::DosDirectory errors{};
    // A lesson was left for a later run: the run ends with status 1.
    bool incomplete = false;

    const std::set<std::string>& marks_of(const std::string& capture_path);
    // Batch mode: the students whose sessions are in progress when the run
    // begins; their capture files wait for a later run.
    std::set<std::string> students_writing{};
    // The listed files' claims and reads, run ahead on a few threads.
    std::shared_ptr<struct InputReading> reading{};
};

// stopped: a capture file could not be claimed for a full disk or an I/O error.
enum class ReadResult { no_files, read, stopped };

// Reads the next pass's capture files into `pass`; `more_files` tells
// whether files are left for another pass.
ReadResult read_files(CaptureUpdate& run, CapturePass& pass, bool& more_files);
// Puts the responses read in their order: by answer, the later first.
void prepare_responses(CapturePass& pass);
// What became of one lesson's step: done, the lesson refused for this pass
// (reported; the files with answers to it stay), or the run must stop (a
// full disk or an I/O error).
enum class LessonStep { done, refused, stop };
// Reads the script's task lines into the lesson's chain (once).
LessonStep map_file(CaptureUpdate& run, CaptureLesson& lesson);
// What one lesson's update tells, kept until it is told in the lessons'
// order: the lessons are updated a few at a time.
struct LessonOutput {
    // The drive layer's path services are called one at a time.
    std::mutex& machine_calls;
    std::ostringstream err{};
    bool incomplete = false;  // the lesson waits for a later run
    machine::DosFile open(std::string_view path, machine::OpenMode mode, machine::DosError* error);
};
// Writes the new lesson capture file as its temporary file.
LessonStep update_file(LessonOutput& output, CaptureLesson& lesson,
                       const std::vector<std::string>& ids);
// The marks to write beside a lesson's temporary file: the old ones of
// files still present and `added`.
std::set<std::string> marks_to_write(CaptureUpdate& run, const CaptureLesson& lesson,
                                     std::set<std::string> added);
// Writes them beside its temporary file.
LessonStep write_marks(LessonOutput& output, CaptureLesson& lesson,
                       const std::set<std::string>& marks);
// Batch mode: gives a claimed file none of whose answers were merged its
// player's name back, so it stays as it was (one whose name was taken
// meanwhile stays claimed, for the next run); release_claims does so for
// every file of a pass that stopped.
void release(CaptureUpdate& run, const std::string& name, const std::string& claimed);
void release_claims(CaptureUpdate& run, CapturePass& pass);
// Stops the reading ahead; a file it claimed that no pass took gets its
// player's name back (a run that stops leaves such files as they were).
void end_reading(CaptureUpdate& run);

// Batch mode. A pass's steps after its temporary files are written: the
// lesson capture files to replace and the capture files to delete. They go
// to the journal before any of them is carried out.
struct PassSteps {
    std::vector<std::string> replaced;  // lesson capture file paths
    struct Input {
        std::string name;
        std::string fingerprint;
        bool deleted_early = false;  // early_deletes.h
    };
    std::vector<Input> inputs;
};
inline constexpr std::string_view capupdate_journal_title = "TARVO CAPUPDATE JOURNAL";
// Writes the pass's journal and carries it out; false (reported) when the
// run must stop: whatever is not done yet the next run finishes.
bool commit_pass(CaptureUpdate& run, CapturePass& pass);
// Finishes the pass a stopped run left in the journal; false when it cannot.
bool finish_stopped_pass(CaptureUpdate& run);
std::vector<std::string> journal_steps(const PassSteps& steps);
bool read_journal_steps(const std::vector<std::string>& lines, PassSteps& steps);

// The message of a failed replacement: which step failed, and why.
void print_replace_failure(std::ostream& err, const std::string& temporary,
                           const std::string& target, machine::ReplaceStep step,
                           machine::DosError error);

using records::print_system_error;

}  // namespace tarvo::tools::capupdate
