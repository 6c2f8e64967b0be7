#pragma once
// Batch mode deletes each claimed capture file while the pass still reads
// the next ones, instead of all of them after its lesson capture files are
// replaced: a delete waits for the disk (or the file server) and the files
// are many. A file is deleted only once its bytes are in the answers file
// (`CAPUPDAT.ANS` in the transaction directory) and flushed there. So until
// the pass's journal names it merged, every answer of a deleted file is in
// the answers file, and a run that finds the file there without the journal
// naming it writes the file back under its claimed name (give_back_answers),
// as if the pass had never begun. The pass's journal still lists every file
// it merged, deleted early or not; the answers file is removed after the
// journal's steps are done and before the journal is.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/machine/dos_directory.h"
#include "common/machine/dos_error.h"

namespace tarvo::tools::capupdate {

inline constexpr std::string_view answers_file_name = "CAPUPDAT.ANS";
inline constexpr std::string_view answers_file_title = "TARVO CAPUPDATE ANSWERS";

// One capture file in the answers file: its claimed name, its fingerprint
// and its bytes.
struct SavedAnswers {
    std::string claimed;
    std::string fingerprint;
    std::string_view bytes;
};
// The text of one entry of the answers file.
void append_saved_answers(std::string& text, const SavedAnswers& saved);
// The entries of an answers file, up to the first one that is not whole (a
// write the run did not finish): the files of those were never deleted.
std::vector<SavedAnswers> read_saved_answers(std::string_view text);

class EarlyDeletes {
public:
    // `answers`: the writer's handle of the transaction directory; `deleting`:
    // one per delete thread (each thread its own handle). A piece of the
    // answers file holds at least `least_per_piece` files: each piece costs
    // a flush (on a file server a round trip or two).
    EarlyDeletes(machine::DosDirectory answers, std::vector<machine::DosDirectory> deleting,
                 std::size_t least_per_piece);
    EarlyDeletes(const EarlyDeletes&) = delete;
    EarlyDeletes& operator=(const EarlyDeletes&) = delete;
    ~EarlyDeletes();

    // A claimed file taken by the pass; `bytes` lasts until finish().
    void add(std::string claimed, std::string fingerprint, std::string_view bytes);

    struct Outcome {
        // Per file added, in order: handed to the answers file (it may hold
        // it: its file must never get its player's name back while the
        // answers file is there), and deleted.
        std::vector<bool> saved;
        std::vector<bool> deleted;
        bool answers_made = false;  // the answers file may exist
    };
    // Writes nothing more, lets the deletes of what was flushed end, and
    // tells what became of each file.
    Outcome finish();

private:
    void write_answers();
    void delete_files(machine::DosDirectory& directory);

    machine::DosDirectory answers_;
    std::vector<machine::DosDirectory> deleting_;
    std::size_t least_per_piece_;
    std::deque<SavedAnswers> files_;  // stays in place as it grows
    std::mutex mutex_;
    std::condition_variable more_to_write_;
    std::condition_variable more_to_delete_;
    std::size_t next_to_write_ = 0;
    std::deque<std::size_t> to_delete_;
    Outcome outcome_;
    bool stopping_ = false;
    bool writer_done_ = false;
    bool finished_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tarvo::tools::capupdate
