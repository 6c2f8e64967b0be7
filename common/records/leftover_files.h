#pragma once
// What a player leaves half made in the transaction directory when it stops
// between two steps of making a record file (record_append.h): a temporary
// file not yet given its record name, or, where a name is made by an
// exclusive create, a record file that does not hold its first lines yet.
// Such a file is taken for abandoned by the rule that takes a silent
// session for ended (claimed_files.h): once the directory has changed
// `abandoned_after_seconds` or more after the file was written, no player is
// making it. Both times come from the file server's clock, which stamped
// them (a tool's machine may be hours off it), and the directory's last
// change is never later than now, so a file is never taken for older than
// it is; in a laboratory at work the directory changes all the time. A file
// time that far ahead of the directory's says nothing of the file: old.

#include <cstddef>
#include <string_view>

#include "common/machine/dos_directory.h"

namespace tarvo::records {

// The lines a player writes when it makes each kind of file: a transaction
// file's id and login time, a capture file's id.
constexpr std::size_t transaction_first_lines = 2;
constexpr std::size_t capture_first_lines = 1;

// True for a file of the transaction directory that does not hold its first
// `first_lines` lines yet (`bytes`: what it holds) and that a player may be
// about to write them into: it waits.
bool waits_for_first_lines(machine::DosDirectory& directory, std::string_view name,
                           std::string_view bytes, std::size_t first_lines);

// Removes the temporary files of the transaction directory that no player
// is writing any more. A temporary file holds only what its player had not
// yet recorded when it stopped (a file becomes a record when it is named),
// so nothing recorded goes with it. Quietly: a file that cannot be removed
// now is tried again by the next run.
void remove_abandoned_temporaries(machine::DosDirectory& transact);

}  // namespace tarvo::records
