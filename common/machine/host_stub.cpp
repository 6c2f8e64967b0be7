// Placeholder for the terminal side until it lands.
#include "common/machine/host_machine.h"

namespace tarvo::machine {

bool open_host_terminal(const HostOptions&, CharacterSet, std::string& error) {
    error = "no terminal support yet";
    return false;
}
void close_host_terminal() {}
int run_check_keys(const HostOptions&, CharacterSet) { return 1; }

}  // namespace tarvo::machine
