#pragma once
// What one pass of capupdate holds: the captured responses of the capture
// files it read, grouped by lesson and by task.

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/capupdate/early_deletes.h"

namespace tarvo::tools::capupdate {

struct Response {
    std::uint32_t id = 0;       // index into CapturePass::ids
    std::uint64_t arrival = 0;  // order of reading, across the files of the pass
    bool correct = false;
    std::string_view answer;  // in CapturePass::file_bytes
};

// One script task line: its heading (the rest of the line after `#`, as
// written) and the name the lesson loader gives its task.
struct ChainLink {
    std::string heading;
    std::string name;
};

struct CaptureTask {
    std::string name;  // the task name the player recorded
    std::vector<Response> responses;
};

struct CaptureLesson {
    std::string lesson_path;
    std::vector<CaptureTask> tasks{};  // in the order first met
    // Looked up by a view of the line read, without a copy of the name.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> task_of_name{};
    bool temporary_written = false;
    // Its marks file (merged_marks.h) was written beside the temporary file.
    bool marks_written = false;
    std::string written_fingerprint{};  // of the temporary file's bytes
    // Refused because its script cannot be opened: that message tells of
    // the files that stay.
    bool script_missing = false;
    // The script's task lines, read at the first pass that met the lesson.
    std::vector<ChainLink> chain{};
    bool mapped = false;
    // Done: its lesson capture file was replaced, or the lesson was refused.
    bool done = false;
    // It cannot be updated in this pass (its script is gone, its lesson
    // capture file cannot be read or replaced): the files with answers to it stay.
    bool refused = false;

    CaptureTask& task(std::string_view name);
    // Sorts each task's responses by answer, a later response before an earlier equal one.
    void sort_responses();
};

// A capture file read by the pass, with the lessons it gave responses to.
struct CaptureFileRead {
    std::string name;     // as the player made it, for the messages
    std::string read_as;  // its name when read: claimed, in batch mode
    std::set<std::size_t> lessons{};
    std::string fingerprint;  // of the bytes read, for a finishing run and the marks
    // Kept in place: one of its lessons cannot be updated in this pass, or a
    // single pass leaves it. Its lessons that were updated mark it merged.
    bool kept = false;
    // When its session was: the time of its first lesson header. The pass
    // reads its files in the order of their sessions.
    std::int64_t session_time = 0;
    std::uint64_t first_arrival = 0;  // its responses' arrivals start here
    std::size_t pass_number = 0;      // the pass that read it
};

// Sorts the responses of every task of the pass, each task as
// CaptureLesson::sort_responses does; the tasks share the machine's cores.
void sort_all_responses(std::vector<CaptureLesson>& lessons);

struct CapturePass {
    std::vector<CaptureLesson> lessons;  // in the order first met
    std::unordered_map<std::string, std::size_t> lesson_of_key;
    std::vector<std::string> ids;
    std::vector<CaptureFileRead> files;
    // The bytes of the files read, each where it was read to.
    std::vector<std::unique_ptr<std::string>> file_bytes;
    std::uint64_t arrivals = 0;
    std::uint64_t bytes_read = 0;
    // Batch mode reads pass after pass into one CapturePass and writes the
    // lesson capture files once, when the passes read enough to fill the
    // memory they may take or no file is left: what the passes leave is the
    // same, each lesson capture file written once instead of once a pass.
    std::size_t passes = 0;
    // The lessons met by the current pass, in the order first met.
    std::vector<std::size_t> pass_lessons{};
    std::vector<bool> in_pass{};

    // The lesson of a lesson path. DOS paths are one file whatever their
    // case, so two spellings of a path are one lesson.
    std::size_t lesson(std::string_view lesson_path);
    // Starts the next pass.
    void next_pass();

    // Batch mode: the files' answers saved and the files deleted while the
    // passes read on. Last, so that it ends before the bytes it saves go.
    std::unique_ptr<EarlyDeletes> early{};
};

// A section of an existing lesson capture file: the heading after `#` and
// its response lines.
struct OldSection {
    std::string heading;
    std::vector<std::string> lines;
};

// The text of the new lesson capture file, with CR LF line ends: the
// script's tasks in script order, each an old section merged with the new
// responses of its task; then the old sections no script task line matched;
// then the responses to tasks the script does not name.
void merge_lesson_capture(const std::vector<ChainLink>& chain, const std::vector<OldSection>& old,
                          const CaptureLesson& lesson, const std::vector<std::string>& ids,
                          std::string& text);

}  // namespace tarvo::tools::capupdate
