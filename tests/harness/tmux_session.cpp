/*
 * Drives a terminal program by running the tmux client once for each request and reading its
 * output and exit status. The constructor starts a server on a socket of its own, the other calls
 * address that socket through tmux(), and the destructor kills the server. The waits poll
 * capture() or format() and leave the final screen in last_screen_. A failed request puts its
 * reason in error_, which a later success does not clear.
 */
#include "tests/harness/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace tarvo::testing {

namespace {

constexpr auto poll_interval = std::chrono::milliseconds(20);

// The process id keeps test programs running side by side apart, and the counter keeps the
// sessions within one program apart.
std::string unique_socket_name() {
    static std::atomic<int> counter{0};
    return "tarvo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Runs a program without a shell; its standard output into `output`.
bool run(const std::vector<std::string>& arguments, std::string* output, std::string& error) {
    int pipe_ends[2];
    // Close-on-exec keeps both pipe ends out of the child. The copy that adddup2 makes on standard
    // output does not inherit the flag, so it alone survives.
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return false;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers refer to strings owned by `arguments`, which must stay unchanged until the
        // spawn has returned.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // The error comes back as the result, not in errno. The parent's write end is closed straight
    // afterwards in either case: while it was open, the read loop below would never see the end of
    // the output.
    int failed = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    if (failed != 0) {
        ::close(pipe_ends[0]);
        error = "cannot start " + arguments[0];
        return false;
    }
    std::string text;
    char buffer[4096];
    // The pipe is emptied before waitpid, even when the caller wants no output, because a child
    // facing a full pipe would block and never exit. A read broken off by a signal is tried again;
    // other errors end the loop.
    for (;;) {
        ssize_t count = ::read(pipe_ends[0], buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipe_ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (output) *output = std::move(text);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // Name the tmux command: the first word after the server options.
        std::string command = "tmux";
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            // In "tmux -L name -f /dev/null send-keys -t tarvo" the options and the two values are
            // passed over, which gives "tmux send-keys failed". For the constructor's chain the
            // name is start-server, whichever of its commands failed.
            bool option_value = arguments[i - 1] == "-L" || arguments[i - 1] == "-f";
            if (!option_value && arguments[i][0] != '-') {
                command += " " + arguments[i];
                break;
            }
        }
        error = command + " failed";
        return false;
    }
    return true;
}

}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string>& command, Size size,
                         const std::vector<std::string>& environment)
    : socket_(unique_socket_name()) {
    // One client call carries three commands parted by ";". The option has to be set before
    // new-session creates the pane, or a program that ends at once would take the pane and its
    // exit status with it. A separate call for the option would not do, since a server without
    // sessions may exit between calls.
    std::vector<std::string> arguments = {"start-server",
                                          ";",
                                          "set-option",
                                          "-g",
                                          "remain-on-exit",
                                          "on",
                                          ";",
                                          "new-session",
                                          "-d",
                                          "-s",
                                          target_,
                                          "-x",
                                          std::to_string(size.columns),
                                          "-y",
                                          std::to_string(size.rows)};
    for (const std::string& entry : environment) {
        arguments.push_back("-e");
        arguments.push_back(entry);
    }
    // The program comes last, because new-session takes the words after its options as the command
    // to run.
    arguments.insert(arguments.end(), command.begin(), command.end());
    started_ = tmux(std::move(arguments));
}

TmuxSession::~TmuxSession() {
    std::string ignored;
    // Failure is ignored, as there may be no server left to kill or none may have started.
    run({"tmux", "-L", socket_, "kill-server"}, nullptr, ignored);
}

bool TmuxSession::tmux(std::vector<std::string> arguments, std::string* output) {
    // The empty configuration keeps the user's own tmux settings out of the tests.
    arguments.insert(arguments.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return run(arguments, output, error_);
}

bool TmuxSession::send_keys(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", target_};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    return tmux(std::move(arguments));
}

bool TmuxSession::send_text(std::string_view text) {
    // With -l the text "Enter" is typed as five letters; without it tmux would press the Enter
    // key.
    return tmux({"send-keys", "-t", target_, "-l", std::string(text)});
}

bool TmuxSession::send_bytes(std::string_view bytes) {
    std::vector<std::string> arguments = {"send-keys", "-t", target_, "-H"};
    // Each byte becomes an argument of two hex digits, so ESC [ A goes as 1b 5b 41. The unsigned
    // type matters: a negative char would be widened and no longer fit in two digits.
    for (unsigned char byte : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        arguments.emplace_back(hex);
    }
    return tmux(std::move(arguments));
}

bool TmuxSession::resize(Size size) {
    return tmux({"resize-window", "-t", target_, "-x", std::to_string(size.columns), "-y",
                 std::to_string(size.rows)});
}

std::string TmuxSession::capture(bool with_escapes) {
    std::vector<std::string> arguments = {"capture-pane", "-p", "-t", target_};
    if (with_escapes) arguments.emplace_back("-e");
    std::string screen;
    // The result is not checked here. After a failure the caller gets whatever the client printed,
    // possibly nothing, and finds the reason in error_.
    tmux(std::move(arguments), &screen);
    return screen;
}

std::vector<std::string> TmuxSession::capture_lines() {
    std::vector<std::string> lines;
    std::string screen = capture();
    std::size_t start = 0;
    // A line feed ends a row instead of opening another: "a\n\nb\n" gives "a", "" and "b", and an
    // empty capture gives no lines.
    while (start < screen.size()) {
        std::size_t end = screen.find('\n', start);
        if (end == std::string::npos) end = screen.size();
        lines.push_back(screen.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string TmuxSession::format(std::string_view format) {
    std::string value;
    tmux({"display-message", "-p", "-t", target_, std::string(format)}, &value);
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

bool TmuxSession::wait_until(const std::function<bool(const std::string& screen)>& ready,
                             std::chrono::milliseconds deadline) {
    auto give_up = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // The pane is read before the clock is checked, so even a zero deadline gets one look.
        last_screen_ = capture();
        if (ready(last_screen_)) return true;
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

bool TmuxSession::wait_for_text(std::string_view text, std::chrono::milliseconds deadline) {
    // The lambda holds only a view of the text, which is enough because the wait finishes before
    // this call returns.
    return wait_until(
        [text](const std::string& screen) { return screen.find(text) != std::string::npos; },
        deadline);
}

pid_t TmuxSession::shell_child() {
    std::string shell = format("#{pane_pid}");
    // Linux lists children by thread, and the main thread's id equals the process id, hence the
    // same number twice.
    std::string path = "/proc/" + shell + "/task/" + shell + "/children";
    for (int tries = 0; tries < 100; ++tries) {
        // The file is opened anew on each try, since the shell may not have started its child yet;
        // 100 tries of 20 ms make the two seconds.
        std::ifstream children(path);
        pid_t child = 0;
        if (children >> child && child > 0) return child;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

int TmuxSession::wait_for_exit(std::chrono::milliseconds deadline) {
    auto give_up = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // The pane is dead once its output has ended; its status is known
        // once tmux has reaped the program. A tmux built with libutempter can
        // miss that SIGCHLD while it removes the pane's utmp record, and then
        // reaps only at its next SIGCHLD: give our private server one.
        std::string status;
        if (format("#{pane_dead}") == "1") {
            status = format("#{pane_dead_status}");
            if (status.empty()) {
                // This is the id of the tmux server, not of the program in the pane.
                std::string server = format("#{pid}");
                if (!server.empty()) ::kill(static_cast<pid_t>(std::stol(server)), SIGCHLD);
            }
        }
        // An empty status means still running or not yet reaped, and polling goes on in both
        // cases.
        if (!status.empty()) {
            last_screen_ = capture();
            return std::stoi(status);
        }
        if (std::chrono::steady_clock::now() >= give_up) {
            last_screen_ = capture();
            return -1;
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

}  // namespace tarvo::testing
