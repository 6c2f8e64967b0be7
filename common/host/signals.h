#pragma once
// Signals while the host machine owns the terminal, and the keyboard break.
//
// SIGTERM, SIGHUP (the terminal was closed) and SIGINT (unless the break is
// ignored) end the program: the terminal is restored, the termination hook
// closes the session record, and the program exits with 128 + the signal's
// number. The handler only notes the signal; the waits of the host machine
// (for keys, for a pause, for a child program) act on it, so the hook runs in
// ordinary code. A second such signal before then, or while the hook runs,
// changes nothing; a third ends the program at once, with the terminal
// restored but without the hook. SIGWINCH asks for a
// repaint. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) restores the
// terminal before the signal takes its former course.

namespace tarvo::machine {

using TerminationHook = void (*)();
// The session sets this to close its session record when the program is
// ended by a signal or by the keyboard break; nullptr for none.
void set_termination_hook(TerminationHook hook);

void install_signal_handlers();
void remove_signal_handlers();

// Ctrl-C. In raw mode the terminal sends it as a byte, which is key 2E03.
// While the break is not ignored (before sign-in) that key ends the program
// as SIGINT does; once it is ignored (after sign-in) it is an ordinary key.
void ignore_keyboard_break(bool ignore);
bool keyboard_break_ignored();

// For the waits: ends the program when a terminating signal has come.
void act_on_pending_signals();
// True once after the terminal has been resized (SIGWINCH).
bool take_resize_request();

// Restores the terminal, runs the termination hook, exits with `status`.
[[noreturn]] void end_program(int status);

}  // namespace tarvo::machine
