#pragma once
// One key from the terminal of standard input, for a program that does not
// take over the screen (the batch tools).

namespace tarvo::machine {

// Waits for one key without echo and without Enter: its character, 27 for a
// lone Esc (the bytes a function or arrow key sends count as one other key,
// 0), -1 when no key can come. The terminal is in key mode only while it
// waits; a terminating signal meanwhile restores the terminal and ends the
// program with 128 + the signal's number.
int read_console_key();

}  // namespace tarvo::machine
