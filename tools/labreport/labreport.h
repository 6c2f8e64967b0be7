#pragma once
// labreport: what an instructor asks after a laboratory day. Item analysis
// per lesson task, answers no pattern foresaw, the re-judging of captured
// answers against the scripts as they are now, and the class view; as text,
// CSV tables or one HTML page. It only reads the laboratory tree.

#include <iostream>
#include <string>
#include <vector>

namespace tarvo::tools {

// The program's own arguments (host options already removed). Output files
// (--csv DIR, --html FILE) are host paths. Status 0, 1 when an output file
// cannot be written, 2 for a usage error.
int run_labreport(const std::vector<std::string>& arguments, std::ostream& out = std::cout,
                  std::ostream& err = std::cerr);

// The options labreport takes after the host options, with whether each
// takes a value; main moves them out before the host options are read.
bool labreport_option_takes_value(const std::string& option, bool& takes_value);

extern const char* const labreport_usage;
// What labreport does, its options and its files: the body of --help.
extern const char* const labreport_help;

}  // namespace tarvo::tools
