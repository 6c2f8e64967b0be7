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

#include <string_view>

#include "common/machine/dos_directory.h"

namespace tarvo::records {

// True for a transaction file without its first lines (`bytes`: what it
// holds) that a player may be about to write them into: it waits.
bool waits_for_first_lines(machine::DosDirectory& directory, std::string_view name,
                           std::string_view bytes);

// Removes the temporary files of the transaction directory that no player
// is writing any more. A temporary file holds only what its player had not
// yet recorded when it stopped (a file becomes a record when it is named),
// so nothing recorded goes with it. Quietly: a file that cannot be removed
// now is tried again by the next run.
void remove_abandoned_temporaries(machine::DosDirectory& transact);

}  // namespace tarvo::records
