#pragma once
// The capture files whose answers to a lesson are in its lesson capture file
// while the capture file itself stays in the transaction directory: a single
// pass leaves every file in place, and a batch pass keeps a file one of whose
// other lessons could not be updated. A later run passes those answers by
// instead of merging them again.
//
// They are kept beside the lesson capture file, as `<file>.MRG`: first the
// fingerprint of the lesson capture file they belong to (marks of a file
// removed or changed by hand hold no more), then one line per capture file:
// its player's name and the fingerprint of its bytes. The file
// is replaced together with the lesson capture file, in the same journal, so
// the two always agree. (A name with an extension is never a lesson capture
// file, so the readers of the capture directory pass it by.)

#include <set>
#include <string>
#include <string_view>

namespace tarvo::tools::capupdate {

inline constexpr std::string_view marks_extension = ".MRG";

std::string marks_path(std::string_view capture_path);
// One line of the marks: "<name> <fingerprint>".
std::string merged_mark(std::string_view name, std::string_view fingerprint);
// The name a mark is for.
std::string_view mark_name(std::string_view mark);
// The marks of a lesson capture file; none when it has no marks file or is
// not the file they were written with.
std::set<std::string> read_marks(std::string_view capture_path);
// The marks file's text for the lesson capture file whose bytes have the
// fingerprint `capture_fingerprint` (records::content_fingerprint).
std::string marks_text(std::string_view capture_fingerprint, const std::set<std::string>& marks);

}  // namespace tarvo::tools::capupdate
