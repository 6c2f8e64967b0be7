#pragma once

#include <string>
#include <vector>

namespace tarvo::tools {

// Runs stureport on the current drive with its own arguments; returns the exit status.
int run_stureport(const std::vector<std::string>& arguments);

}  // namespace tarvo::tools
