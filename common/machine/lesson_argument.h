#pragma once
// The lesson a user names on the command line, as a DOS path.

#include <string>

namespace tarvo::machine {

// A DOS path that names an existing file on the drives is taken as it
// stands. Otherwise a host path (absolute, or relative to the start
// directory, `..` and all) that names an existing regular file is turned
// into a DOS path: on the drive whose directory holds it, or else through a
// drive of its own, the file's directory mapped to a free letter for this
// run and made the current drive, so the lesson's taskbases and imported
// files beside it are found and nothing else outside the laboratory is
// reachable. Anything else is returned unchanged, for the loader to refuse.
std::string lesson_argument_dos_path(const std::string& argument);

}  // namespace tarvo::machine
