#pragma once
// The roll-forward journal of a batch tool: before a tool deletes its inputs
// or appends its report, it writes down every step still to come, complete
// and flushed, and only then carries the steps out. A run that finds a
// journal finishes those steps first, so a run stopped at any point (killed,
// a failed call) is finished exactly once. Each step is safe to repeat.
//
// The journal lies in the transaction directory, which every run needs, under
// a name no player file has (players make `*.REC`, `*.CAP`). It is written as
// `<journal>.$$$` and renamed into place, so it is there whole or not at all.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/dos_directory.h"
#include "common/machine/dos_error.h"
#include "common/machine/dos_files.h"

namespace tarvo::records {

// In the transaction directory; the paths are for the messages.
inline constexpr std::string_view recupdate_journal_name = "RECUPDAT.JNL";
inline constexpr std::string_view capupdate_journal_name = "CAPUPDAT.JNL";
inline constexpr std::string_view recupdate_journal_path = "\\tarvo\\transact\\RECUPDAT.JNL";
inline constexpr std::string_view capupdate_journal_path = "\\tarvo\\transact\\CAPUPDAT.JNL";

enum class JournalRead {
    absent,  // no journal: the last run finished
    read,    // the steps of a stopped run
    broken,  // a journal that is not one of this tool's: nothing is done
};

// Reads the steps of the journal `name` in `directory` whose first line is
// `title`. `error` tells why a journal that exists could not be read.
JournalRead read_journal(machine::DosDirectory& directory, std::string_view name,
                         std::string_view title, std::vector<std::string>& steps,
                         machine::DosError& error);
// The same, each step handed to `take` as it is read, none kept: a journal
// of a million steps costs no memory. The steps of a journal found broken
// at its end have been handed over too: the caller acts on none of them
// until the journal was read whole.
JournalRead read_journal(machine::DosDirectory& directory, std::string_view name,
                         std::string_view title,
                         const std::function<void(std::string_view step)>& take,
                         machine::DosError& error);
// Writes the journal and flushes it, its name and its directory to the disk.
machine::DosError write_journal(machine::DosDirectory& directory, std::string_view name,
                                std::string_view title, const std::vector<std::string>& steps);
// The same, for steps too many to hold at once: added one by one, each
// written as it comes (through a buffer). The journal takes its name at
// `finish`, whole, or never.
class JournalWriter {
public:
    JournalWriter(machine::DosDirectory& directory, std::string_view name, std::string_view title);
    // False once a write has failed (error()).
    bool add(std::string_view step);
    // Ends, flushes and names the journal: none, or why it could not be.
    machine::DosError finish();
    machine::DosError error() const { return error_; }

private:
    bool flush();
    machine::DosDirectory& directory_;
    std::string name_;
    machine::DosFile file_;
    std::string text_;
    machine::DosError error_ = machine::DosError::none;
};
// Removes the journal once every step is done, and flushes its directory.
machine::DosError remove_journal(machine::DosDirectory& directory, std::string_view name);

// What tells a file read by this run from a later file of the same name:
// its size and a 64-bit hash of its bytes, as one word.
std::string content_fingerprint(std::string_view bytes);

// A step that deletes or moves an input: done, or already done by the
// stopped run, or refused because the file of that name is no longer the one
// read (a later file of the same name is never taken for it).
enum class InputStep { done, already_done, changed, failed };
// Deletes `name` from `directory`, or moves it to `moved_to` (as
// `moved_name`, or the same name) when that is given. With a fingerprint,
// only the file it fingerprints is deleted or moved.
InputStep carry_out_input_step(machine::DosDirectory& directory, std::string_view name,
                               machine::DosDirectory* moved_to, std::string_view fingerprint,
                               machine::DosError& error, std::string_view moved_name = {});

// A step's word and its argument: "delete AB1.REC" gives "delete", "AB1.REC".
struct JournalStep {
    std::string_view word;
    std::string_view argument;
};
JournalStep split_journal_step(std::string_view step);

}  // namespace tarvo::records
