/*
 * Reads one keypress from standard input. A terminal is switched to unbuffered input without echo
 * for the read, and its saved settings are put back before returning; other input just gives its
 * next byte.
 */
#include "tools/stureport/console_key.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace tarvo::tools::stureport {

namespace {

constexpr int escape_key = 27;
// An Esc followed this soon by more bytes starts a key's sequence.
constexpr int sequence_wait_ms = 50;

// End of input and errors both give -1. The unsigned byte keeps values from 128 up from turning
// negative and being mistaken for it.
int read_byte() {
    unsigned char byte = 0;
    ssize_t got;
    do {
        got = ::read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1 ? byte : -1;
}

bool more_bytes_follow() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, sequence_wait_ms) > 0;
}

}  // namespace

int read_console_key() {
    termios saved{};
    bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    int key = read_byte();
    if (terminal && key == escape_key && more_bytes_follow()) {
        // Drains the rest of the sequence, such as `[A` after the Esc of an arrow key, so that its
        // bytes are not read as the next keys.
        while (more_bytes_follow() && read_byte() >= 0) {
        }
        key = 0;
    }
    if (terminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return key;
}

}  // namespace tarvo::tools::stureport
