#include "common/host/signals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "common/host/terminal_modes.h"

namespace tarvo::machine {

namespace {

constexpr int terminating_signals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile std::sig_atomic_t pending_termination = 0;
// Terminating signals that came while one was pending or being acted on.
volatile std::sig_atomic_t further_signals = 0;
volatile std::sig_atomic_t resize_requested = 0;
std::atomic<TerminationHook> termination_hook{nullptr};
std::atomic<bool> break_ignored{false};
std::atomic<bool> ending{false};
bool handlers_installed = false;

struct sigaction previous_actions[NSIG];

void on_terminating_signal(int signal_number) {
    if (signal_number == SIGINT && break_ignored) return;
    if (pending_termination != 0 || ending) {
        // A second signal (SIGTERM and SIGHUP of one shutdown, a window
        // closed twice) leaves the first to end the program with its
        // records; only a third, for a program that no longer reaches a
        // wait, ends it at once.
        if (further_signals == 0) {
            further_signals = 1;
            return;
        }
        leave_terminal_modes();
        ::_exit(128 + signal_number);
    }
    pending_termination = signal_number;
}

void on_resize(int) {
    resize_requested = 1;
}

void on_crash(int signal_number) {
    leave_terminal_modes();
    ::sigaction(signal_number, &previous_actions[signal_number], nullptr);
    ::raise(signal_number);  // delivered to the former action once this handler returns
}

void install(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // poll and ppoll are interrupted all the same
    ::sigaction(signal_number, &action, &previous_actions[signal_number]);
}

}  // namespace

void set_termination_hook(TerminationHook hook) {
    termination_hook = hook;
}

void install_signal_handlers() {
    if (handlers_installed) return;
    for (int signal_number : terminating_signals) install(signal_number, on_terminating_signal);
    for (int signal_number : crash_signals) install(signal_number, on_crash);
    install(SIGWINCH, on_resize);
    handlers_installed = true;
}

void remove_signal_handlers() {
    if (!handlers_installed) return;
    for (int signal_number : terminating_signals) {
        ::sigaction(signal_number, &previous_actions[signal_number], nullptr);
    }
    for (int signal_number : crash_signals) {
        ::sigaction(signal_number, &previous_actions[signal_number], nullptr);
    }
    ::sigaction(SIGWINCH, &previous_actions[SIGWINCH], nullptr);
    handlers_installed = false;
}

void ignore_keyboard_break(bool ignore) {
    break_ignored = ignore;
}
bool keyboard_break_ignored() {
    return break_ignored;
}

void act_on_pending_signals() {
    int signal_number = pending_termination;
    if (signal_number != 0) end_program(128 + signal_number);
}

bool take_resize_request() {
    if (resize_requested == 0) return false;
    resize_requested = 0;
    return true;
}

void end_program(int status) {
    if (ending.exchange(true)) ::_exit(status);  // the hook itself ended up here
    leave_terminal_modes();
    if (TerminationHook hook = termination_hook.load()) hook();
    std::exit(status);
}

}  // namespace tarvo::machine
