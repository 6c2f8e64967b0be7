#pragma once

#include <iostream>
#include <string>
#include <vector>

namespace tarvo::tools {

// Runs recupdate on the current drive; progress goes to `out`, errors to
// `err`. Returns the exit status: 0 after a complete run, 1 when it stops early.
int run_recupdate(const std::vector<std::string>& arguments, std::ostream& out = std::cout,
                  std::ostream& err = std::cerr);

}  // namespace tarvo::tools
