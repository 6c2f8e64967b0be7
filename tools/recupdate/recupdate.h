#pragma once

#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

namespace tarvo::tools {

// Runs recupdate on the current drive; progress goes to `out`, errors to
// `err`. Returns the exit status: 0 after a complete run, 1 when it stops early.
int run_recupdate(const std::vector<std::string>& arguments, std::ostream& out = std::cout,
                  std::ostream& err = std::cerr);
// The same, holding at most about `run_bytes` of transaction entries in
// memory (the rest go through a work file); 0 for the default.
int run_recupdate(const std::vector<std::string>& arguments, std::size_t run_bytes,
                  std::ostream& out, std::ostream& err);

}  // namespace tarvo::tools
