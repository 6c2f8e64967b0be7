/*
 * Finds a program file, runs it as a child with the terminal handed over, and turns its end into a
 * status number. run_program resolves the name first, so an unknown program leaves the display
 * untouched. It then suspends the display, spawns and waits, and resumes the display, with the
 * keyboard signals ignored throughout. Signals noted meanwhile are acted on last, once the display
 * is back.
 */
#include "common/host/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "common/host/signals.h"
#include "common/machine/machine.h"

extern char** environ;

namespace tarvo::machine {

namespace {

bool is_executable_file(const std::string& path) {
    struct stat info {};
    // The regular-file test matters because a directory with search permission also passes access
    // with X_OK.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string search_path() {
    if (const char* path = std::getenv("PATH")) return path;
    return "/bin:/usr/bin";
}

// The child starts with the dispositions a program expects, not ours.
constexpr int signals_set_to_default[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGPIPE};

// While the child has the terminal, Ctrl-C and Ctrl-\ are the child's: the
// player ignores them, as system() does.
class ChildKeepsKeyboardSignals {
public:
    ChildKeepsKeyboardSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &saved_interrupt_);
        ::sigaction(SIGQUIT, &ignore, &saved_quit_);
    }
    ~ChildKeepsKeyboardSignals() {
        ::sigaction(SIGINT, &saved_interrupt_, nullptr);
        ::sigaction(SIGQUIT, &saved_quit_, nullptr);
    }
    ChildKeepsKeyboardSignals(const ChildKeepsKeyboardSignals&) = delete;
    ChildKeepsKeyboardSignals& operator=(const ChildKeepsKeyboardSignals&) = delete;

private:
    struct sigaction saved_interrupt_ {};
    struct sigaction saved_quit_ {};
};

// Starts the child and waits for it; -1 when it cannot be started.
int spawn_and_wait(const std::string& path, const std::string& program,
                   const std::vector<std::string>& arguments) {
    // The pointers lead into the caller's strings, which must stay unchanged until posix_spawn
    // returns. The first entry is the name as the caller gave it, not the path found for it.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    ::sigemptyset(&defaults);
    // Exec resets caught signals to their defaults but keeps ignored ones ignored. Without this
    // set the child would inherit the SIG_IGN that ChildKeepsKeyboardSignals has put on SIGINT and
    // SIGQUIT, and Ctrl-C would not stop it.
    for (int signal_number : signals_set_to_default) ::sigaddset(&defaults, signal_number);
    sigset_t no_signals;
    ::sigemptyset(&no_signals);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setsigmask(&attributes, &no_signals);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t child = 0;
    int failed = ::posix_spawn(&child, path.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (failed != 0) return -1;

    int status = 0;
    // An interrupted wait is taken up again, since giving up here would leave the child running
    // while the display is resumed.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by SIGKILL (9) gives 137, the convention of shells.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::string find_program(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos) return is_executable_file(program) ? program : "";
    std::string path = search_path();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find(':', start);
        // With PATH "/bin::/usr/bin" and the name "ls" the loop tries /bin/ls, ./ls and
        // /usr/bin/ls. The last entry has no colon after it, so npos is passed as the length and
        // takes the rest.
        std::string directory = path.substr(start, end == std::string::npos ? end : end - start);
        std::string candidate = (directory.empty() ? "." : directory) + "/" + program;
        if (is_executable_file(candidate)) return candidate;
        if (end == std::string::npos) return {};
        start = end + 1;
    }
}

namespace {
bool programs_forbidden = false;
}  // namespace

void forbid_programs() {
    programs_forbidden = true;
}

int run_program(const std::string& program, const std::vector<std::string>& arguments) {
    if (programs_forbidden) return -1;
    std::string path = find_program(program);
    if (path.empty()) return -1;
    Machine& machine = the_machine();
    int status;
    {
        // Built before suspend and destroyed after resume, so the saved SIGINT and SIGQUIT actions
        // return only when the display has been resumed. A failed spawn passes through resume too.
        ChildKeepsKeyboardSignals keyboard_signals;
        machine.display->suspend();
        status = spawn_and_wait(path, program, arguments);
        machine.display->resume();
    }
    act_on_pending_signals();  // a SIGTERM or SIGHUP during the child ends the player now
    return status;
}

}  // namespace tarvo::machine
