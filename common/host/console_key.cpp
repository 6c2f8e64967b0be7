#include "common/host/console_key.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "common/host/signals.h"
#include "common/host/terminal_modes.h"

namespace tarvo::machine {

namespace {

constexpr int escape_key = 27;
// An Esc followed this soon by more bytes starts a key's sequence.
constexpr int sequence_wait_ms = 50;

// Waits for input; a signal's wait ends at once (poll is never restarted),
// so a terminating signal ends the program here.
bool input_ready(int timeout_ms) {
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        int ready = ::poll(&input, 1, timeout_ms);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return false;
        act_on_pending_signals();
    }
}

int read_byte() {
    unsigned char byte = 0;
    ssize_t got;
    do {
        got = ::read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1 ? byte : -1;
}

}  // namespace

int read_console_key() {
    // A terminal the host machine owns is not ours to switch.
    if (!::isatty(STDIN_FILENO) || terminal_modes_on()) return read_byte();
    install_signal_handlers();
    if (!enter_key_mode(STDIN_FILENO)) {
        remove_signal_handlers();
        return read_byte();
    }
    int key = input_ready(-1) ? read_byte() : -1;
    if (key == escape_key && input_ready(sequence_wait_ms)) {
        while (input_ready(sequence_wait_ms) && read_byte() >= 0) {
        }
        key = 0;
    }
    leave_terminal_modes();
    remove_signal_handlers();
    // A signal that came after the last wait takes effect now.
    act_on_pending_signals();
    return key;
}

}  // namespace tarvo::machine
