#pragma once
// One way for the machine layer and the pools to report a failure the student
// cannot repair. The player's panic screen takes it over; before that (and in
// the batch tools) reports go to the standard error stream.

#include <functional>
#include <string_view>

namespace tarvo::machine {

using FailureReporter = std::function<void(std::string_view message)>;

void report_failure(std::string_view message);
// Installs a reporter; an empty function restores the default.
void set_failure_reporter(FailureReporter reporter);

}  // namespace tarvo::machine
