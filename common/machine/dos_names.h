#pragma once
// DOS names: letter case as on a FAT volume, the characters a name may hold,
// path splitting and the wildcard match of the directory search.

#include <string>
#include <string_view>
#include <vector>

namespace tarvo::machine {

// Upper case of the ASCII letters only: other bytes (host names in UTF-8)
// are kept as they are.
char to_upper_ascii(char c);
std::string to_upper_ascii(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

// False for a name with a control character or one of  " * : < > ? |  in it.
bool is_valid_dos_name(std::string_view name);

// The names between `\` or `/` separators; empty names are dropped.
std::vector<std::string_view> split_dos_path(std::string_view path);

// The DOS wildcard match, generalised to long names. Name and pattern are
// each split at their last dot into a base and an extension (no dot: an
// empty extension; "." and ".." are bases) and the parts are matched on their
// own, without regard to case: `*` matches any run of characters within its
// part, `?` any one character, or nothing at the end of its part. So `*.*`
// matches every name, also one without a dot; `*.LSN` names with the
// extension LSN; a pattern without a dot only names without an extension.
bool matches_dos_pattern(std::string_view name, std::string_view pattern);

}  // namespace tarvo::machine
