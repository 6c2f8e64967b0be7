#pragma once
// The batch tools' claim on the players' files. The tools take only files
// no player writes any more: a transaction file (`X.REC`) whose session has
// logged out, or has written nothing for `abandoned_after_seconds` (the
// machine was switched off); a capture file (`X.CAP`) in a batch pass of
// capupdate only while its student has no session in progress. A file that
// may still grow is renamed to its claimed name (`X.RCK`, `X.CPK`), which
// no player writes, before it is read (under its lock where the server
// keeps locks: record_append.h tells the writers' side). A file whose last
// line is a whole logout line (its line end included) is read as it is,
// without the lock: its session has written its last line. A claimed file
// never changes again: a run stopped after the claim leaves it for the
// next run, which lists claimed files as inputs beside the players' ones.
// Everything a tool's journal says of an input then holds for the claimed
// name; the file is reported, and moved to the errors directory, under the
// player's name.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/dos_directory.h"
#include "common/machine/dos_error.h"

namespace tarvo::records {

inline constexpr std::string_view claimed_transaction_extension = "RCK";
inline constexpr std::string_view claimed_capture_extension = "CPK";

// `name` with its extension (after the last dot) replaced.
std::string with_extension(std::string_view name, std::string_view extension);
// The claimed name of a player's file (`X.RCK` for `X.REC`, `X.CPK` for
// `X.CAP`); empty for any other name.
std::string claimed_name_of(std::string_view name);

// A session that has written nothing for this long is taken for one that
// ended without its logout line. Times are those the player wrote; lab PCs'
// clocks differ by minutes, a lesson by an hour or so.
inline constexpr std::int64_t abandoned_after_seconds = 2 * 60 * 60;

// What a transaction file tells of its session.
struct SessionProgress {
    bool has_first_lines = false;  // an id line and a login line: a player made it
    bool ended = false;            // its last line is the logout line
    std::string id;
    std::int64_t latest_time = 0;  // the latest time written in it
};
SessionProgress read_session_progress(std::string_view bytes);
// True when no player writes the file again: a file without its first
// lines is no session's, an ended session writes nothing more, and one
// silent for `abandoned_after_seconds` before `now` is taken for abandoned.
bool session_is_over(const SessionProgress& session, std::int64_t now);

// The ids of the students whose sessions are in progress: the transaction
// files of `transact` (its `*.REC`, read now) that are not over. A capture
// file of such a student may still grow. Called after the capture files
// were listed: every session that made one of them had made its
// transaction file before, so the search finds it.
std::set<std::string> students_in_session(machine::DosDirectory& transact, std::int64_t now);

struct ClaimedInput {
    std::string name;         // as the player made it, `X.REC`
    std::string claimed;      // `X.RCK`
    bool is_claimed = false;  // the file has its claimed name already
};

// The inputs among the names a directory search listed: files of the
// player's extension and claimed files, each once, in the order of the
// player's names (the order of a search for the player's files alone). A
// player's file whose claimed name is still taken by a claimed file waits
// for a later run.
std::vector<ClaimedInput> list_inputs(const std::vector<std::string>& listed,
                                      std::string_view extension,
                                      std::string_view claimed_extension);

// Renames the input to its claimed name (nothing when it has it already).
machine::DosError claim(machine::DosDirectory& directory, ClaimedInput& input);

}  // namespace tarvo::records
