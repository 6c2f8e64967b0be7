#pragma once
// The batch tools' claim on the players' files. Before recupdate merges a
// transaction file (`X.REC`) whose session has not logged out (a finished
// one is never written again), and before a batch pass of capupdate reads a
// capture file (`X.CAP`), it renames the file to its claimed name (`X.RCK`,
// `X.CPK`), which no player writes, and then reads it under its lock, after
// any append in flight (record_append.h tells the writers' side). A claimed
// file never changes again: a run stopped after the claim leaves it for the
// next run, which lists claimed files as inputs beside the players' ones.
// Everything a tool's journal says of an input then holds for the claimed
// name; the file is reported, and moved to the errors directory, under the
// player's name.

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
