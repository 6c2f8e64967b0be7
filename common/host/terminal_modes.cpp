#include "common/host/terminal_modes.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tarvo::machine {

namespace {

// Module state, kept in plain static storage so a signal handler may use it.
struct TerminalState {
    int input_fd = -1;
    int output_fd = -1;
    termios saved{};
    bool saved_valid = false;
    // The switch-offs in reverse order, built when the modes go on.
    char off_sequence[256] = {};
    std::size_t off_length = 0;
    bool key_mode = false;  // the settings saved are key mode's: nothing to resume
};

TerminalState state;
std::atomic<bool> modes_on{false};

bool write_all(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

void build_off_sequence() {
    state.off_length = 0;
    for (auto mode = std::rbegin(terminal_modes); mode != std::rend(terminal_modes); ++mode) {
        std::memcpy(state.off_sequence + state.off_length, mode->off.data(), mode->off.size());
        state.off_length += mode->off.size();
    }
}

bool switch_on() {
    termios raw = state.saved;
    ::cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(state.input_fd, TCSANOW, &raw) != 0) return false;
    std::string on;
    for (const TerminalMode& mode : terminal_modes) on += mode.on;
    modes_on = true;
    write_all(state.output_fd, on.data(), on.size());
    return true;
}

}  // namespace

bool enter_terminal_modes(int input_fd, int output_fd, std::string& error) {
    if (modes_on) return true;
    if (!::isatty(input_fd) || !::isatty(output_fd)) {
        error = "the standard input and output must be a terminal";
        return false;
    }
    state.input_fd = input_fd;
    state.output_fd = output_fd;
    if (::tcgetattr(input_fd, &state.saved) != 0) {
        error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
        return false;
    }
    state.saved_valid = true;
    state.key_mode = false;
    build_off_sequence();
    if (!switch_on()) {
        error = std::string("cannot set the terminal to raw mode: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool enter_key_mode(int input_fd) {
    if (modes_on || !::isatty(input_fd)) return false;
    termios saved{};
    if (::tcgetattr(input_fd, &saved) != 0) return false;
    termios keys = saved;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    state.input_fd = input_fd;
    state.output_fd = -1;
    state.saved = saved;
    state.saved_valid = true;
    state.off_length = 0;  // no modes to switch off
    state.key_mode = true;
    modes_on = true;
    if (::tcsetattr(input_fd, TCSANOW, &keys) != 0) {
        modes_on = false;
        return false;
    }
    return true;
}

void leave_terminal_modes() {
    if (!modes_on.exchange(false)) return;
    write_all(state.output_fd, state.off_sequence, state.off_length);
    if (state.saved_valid) ::tcsetattr(state.input_fd, TCSANOW, &state.saved);
}

void suspend_terminal_modes() {
    leave_terminal_modes();
}

void resume_terminal_modes() {
    if (modes_on || !state.saved_valid || state.key_mode) return;
    switch_on();
}

bool terminal_modes_on() {
    return modes_on;
}

TerminalSize terminal_size(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
    return {size.ws_row, size.ws_col};
}

bool write_to_terminal(int fd, std::string_view bytes) {
    return write_all(fd, bytes.data(), bytes.size());
}

}  // namespace tarvo::machine
