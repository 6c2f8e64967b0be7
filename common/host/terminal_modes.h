#pragma once
// The terminal modes the host machine switches on while it owns the terminal.
// Each mode has its switch-off beside it, and one path (leave_terminal_modes)
// switches all of them off and restores the terminal's own settings on every
// way out: close, exit, a signal, a child program taking the terminal.

#include <string>
#include <string_view>

namespace tarvo::machine {

struct TerminalMode {
    std::string_view name;
    std::string_view on;
    std::string_view off;
};

// Switched on in this order and off in the reverse order.
inline constexpr TerminalMode terminal_modes[] = {
    {"alternate screen", "\x1b[?1049h", "\x1b[?1049l"},
    {"application keypad", "\x1b=", "\x1b>"},
    {"meta sends escape", "\x1b[?1036h", "\x1b[?1036l"},
    {"bracketed paste", "\x1b[?2004h", "\x1b[?2004l"},
    // kitty keyboard protocol, level "disambiguate": reports the keypad keys
    // apart from the main keys and Esc apart from the start of a sequence.
    {"keyboard protocol", "\x1b[>1u", "\x1b[<u"},
    // Nothing to switch on: the renderer sets pen and cursor as it goes.
    {"pen and cursor", "", "\x1b[0m\x1b[0 q\x1b[?25h"},
};

// Saves the terminal's settings, puts it in raw mode (no echo, no line
// editing, no signals from keys: Ctrl-C arrives as a key) and switches the
// modes on. False, with the reason in `error`, when the descriptors are no terminal.
bool enter_terminal_modes(int input_fd, int output_fd, std::string& error);
// Key mode, for a program that writes to the terminal as a stream and only
// waits for a key now and then (the batch tools): saves the settings and
// turns off echo and line editing, nothing else; keys still send signals.
// False when `input_fd` is no terminal or the modes are already on. Left by
// leave_terminal_modes like the full modes, so a signal restores it too.
bool enter_key_mode(int input_fd);
// Switches every mode off and restores the saved settings. Does nothing when
// the modes are off; safe to call from a signal handler.
void leave_terminal_modes();
// Hands the terminal to a child program (leave) and takes it back (raw mode
// and the modes again, over the same saved settings).
void suspend_terminal_modes();
void resume_terminal_modes();
bool terminal_modes_on();

struct TerminalSize {
    int rows = 25;
    int columns = 80;
};
// The terminal's size; 25 x 80 when it cannot be told.
TerminalSize terminal_size(int fd);

// Writes all of `bytes` (retrying after signals); false when the terminal is gone.
bool write_to_terminal(int fd, std::string_view bytes);

}  // namespace tarvo::machine
