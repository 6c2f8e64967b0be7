/*
 * Passes a failure message to the installed reporter, or to the standard error stream while none
 * is set; both functions share one static reporter, empty at first.
 */
#include "common/machine/report.h"

#include <cstdio>

namespace tarvo::machine {

namespace {

FailureReporter& reporter() {
    static FailureReporter installed;
    return installed;
}

}  // namespace

void report_failure(std::string_view message) {
    if (reporter()) {
        reporter()(message);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

void set_failure_reporter(FailureReporter new_reporter) {
    reporter() = std::move(new_reporter);
}

}  // namespace tarvo::machine
