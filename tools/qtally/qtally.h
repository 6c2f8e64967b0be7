#pragma once

#include <string>
#include <vector>

namespace tarvo::tools {

// Runs qtally on the current drive with its own arguments; returns the exit status.
int run_qtally(const std::vector<std::string>& arguments);

}  // namespace tarvo::tools
