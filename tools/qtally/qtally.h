#pragma once

#include <iostream>
#include <string>
#include <vector>

namespace tarvo::tools {

struct QtallyOptions {
    // The full form copies each task's script text under its heading; the
    // brief form leaves it out.
    bool full_form = true;
};

// Runs qtally on the current drive: asks on `in` and `out` for a lesson
// script and a report file name and writes the capture report. The exit
// status is always 0.
int run_qtally(const std::vector<std::string>& arguments, std::istream& in = std::cin,
               std::ostream& out = std::cout, const QtallyOptions& options = {});

}  // namespace tarvo::tools
