#pragma once
// The host side of the seam: the real terminal, the Linux file system and the
// real clocks.

#include <string>

#include "common/host/host_options.h"
#include "common/machine/charset.h"

namespace tarvo::machine {

// Maps the drives of the options (by default the start directory as O:).
// False, with a message in `error`, when a mapping is unusable.
bool install_host_drives(const HostOptions& options, std::string& error);

// Takes over the terminal (raw mode, alternate screen, input modes) and
// installs the terminal display, keyboard and clock. Every mode switched on is
// switched off again by `close_host_terminal`, at exit and on SIGTERM/SIGHUP.
bool open_host_terminal(const HostOptions& options, CharacterSet set, std::string& error);
void close_host_terminal();

// --check-keys: shows the word of each key pressed until Esc is pressed twice.
int run_check_keys(const HostOptions& options, CharacterSet set);

}  // namespace tarvo::machine
