#pragma once

#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace tarvo::tools {

struct StureportOptions {
    // The printer devices feed the report's raw bytes to this command's
    // standard input; it is split at blanks into a program and its arguments
    // and started without a shell.
    std::string printer_command = "lpr";
    // Waits for a key at a screen prompt and returns its character (27 for
    // Esc), or -1 when no key can come, which ends the report like Esc. When
    // empty, a byte of `in` is the key.
    std::function<int()> read_key;
};

// Runs stureport on the current drive with its switches. Progress and the
// screen devices' report go to `out`, errors to `err`. Returns the exit
// status: 0 when every class was reported or the user quit at a prompt, 1
// when the run stopped early.
int run_stureport(const std::vector<std::string>& arguments, const StureportOptions& options = {},
                  std::istream& in = std::cin, std::ostream& out = std::cout,
                  std::ostream& err = std::cerr);

}  // namespace tarvo::tools
