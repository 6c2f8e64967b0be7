#pragma once
// lsncheck: finds the mistakes in a lesson script that the player would pass
// over in silence, and judges the script's own example answers with the
// player's matcher.
//
// Example answers are comment lines of a task (the player skips them):
//   %+ answer               must be judged right
//   %- answer               must not be judged right
//   %? answer => feedback   must get this feedback (its first line)

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/edition.h"

namespace tarvo::tools::lsncheck {

enum class Severity { warning, error };

struct Diagnostic {
    int line = 0;    // 1-based line of the file
    int column = 0;  // 1-based character of that line
    Severity severity = Severity::error;
    std::string text;
};

struct CheckOptions {
    player::Edition edition = player::Edition::general;
};

// Checks the script `bytes` (as read from the file). `dos_path` is where it
// lies: taskbases and imported files are looked for beside it.
std::vector<Diagnostic> check_script(std::string_view dos_path, std::string_view bytes,
                                     const CheckOptions& options);

// "file:line:column: error: text"
std::string format_diagnostic(std::string_view file, const Diagnostic& diagnostic);

// The tool: checks every file named in `arguments` (DOS paths or host
// paths; a taskbase is checked as its tbdump listing, whose lines the
// messages count), writes the diagnostics to `out`, and returns 0 when there
// are no errors, 1 when there are (or a file cannot be read), 2 when no file
// is given.
int run_lsncheck(const std::vector<std::string>& arguments, const CheckOptions& options,
                 std::ostream& out, std::ostream& err);

}  // namespace tarvo::tools::lsncheck
