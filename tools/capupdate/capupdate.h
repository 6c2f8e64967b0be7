#pragma once

#include <string>
#include <vector>

namespace tarvo::tools {

// Runs capupdate on the current drive with its own arguments; returns the exit status.
int run_capupdate(const std::vector<std::string>& arguments);

}  // namespace tarvo::tools
