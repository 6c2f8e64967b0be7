#pragma once
// Starting another program (the EXEC directive): found along PATH and started
// with its arguments directly, never through a shell, so no character of a
// name or an argument can change what runs.

#include <string>
#include <vector>

namespace tarvo::machine {

// Runs `program` with `arguments` (not counting the program's own name) and
// waits for it. The terminal is handed to it in its normal modes and taken
// back afterwards, with the screen repainted from video memory. Returns the
// program's exit status (128 + the signal when a signal ended it), or -1
// when it cannot be started (not found, not executable).
int run_program(const std::string& program, const std::vector<std::string>& arguments);

// Turns run_program off for the rest of the process: it then starts nothing
// and returns -1, as for a program that cannot be found. The fuzzing harness
// calls it, since the lesson texts it makes up may name any program.
void forbid_programs();

// Where `program` is: itself when it holds a '/', otherwise the first
// executable file of that name along PATH (empty entries are the current
// directory, as for execvp). Empty when there is none.
std::string find_program(const std::string& program);

}  // namespace tarvo::machine
