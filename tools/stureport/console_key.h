#pragma once

namespace tarvo::tools::stureport {

// Waits for one key on the terminal of standard input, without echo and
// without Enter: its character, 27 for a lone Esc (the bytes a function or
// arrow key sends count as one other key), -1 when no key can come.
int read_console_key();

}  // namespace tarvo::tools::stureport
