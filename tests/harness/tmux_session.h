#pragma once
// A real program in a real terminal: a detached tmux session on a private
// server, keys sent to it, its pane read back. Every wait has a deadline, so
// a test fails with the last screen in its message instead of hanging.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::testing {

struct TmuxSize {
    int columns = 80;
    int rows = 25;
};

class TmuxSession {
public:
    using Size = TmuxSize;

    // Starts `command` (a program and its arguments, run without a shell) in
    // a detached session of `size`. `environment` holds NAME=VALUE entries
    // for the program. The pane stays after the program ends, so its exit
    // status can be read.
    explicit TmuxSession(const std::vector<std::string>& command, Size size = {},
                         const std::vector<std::string>& environment = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }
    const std::string& error() const { return error_; }

    // tmux key names ("Enter", "F1", "C-c").
    bool send_keys(const std::vector<std::string>& keys);
    // Text typed as it stands.
    bool send_text(std::string_view text);
    // Raw bytes, exactly as a terminal would send them (send-keys -H).
    bool send_bytes(std::string_view bytes);
    bool resize(Size size);

    // The pane's text, one line per row; with `with_escapes` the attributes
    // as escape sequences too.
    std::string capture(bool with_escapes = false);
    std::vector<std::string> capture_lines();
    // A tmux format of the pane ("#{alternate_on}", "#{pane_pid}").
    std::string format(std::string_view format);
    // The process id of the program a shell command in the pane started: the
    // shell's one child, or 0 when none shows within two seconds.
    pid_t shell_child();

    // Waits until `ready` holds for the pane's text, or the deadline passes.
    bool wait_until(const std::function<bool(const std::string& screen)>& ready,
                    std::chrono::milliseconds deadline = std::chrono::seconds(10));
    bool wait_for_text(std::string_view text,
                       std::chrono::milliseconds deadline = std::chrono::seconds(10));
    // Waits until the program has ended; its exit status, or -1 at the deadline.
    int wait_for_exit(std::chrono::milliseconds deadline = std::chrono::seconds(10));
    // The pane as the last wait saw it, for failure messages.
    const std::string& last_screen() const { return last_screen_; }

private:
    bool tmux(std::vector<std::string> arguments, std::string* output = nullptr);

    std::string socket_;
    std::string target_ = "tarvo";
    bool started_ = false;
    std::string error_;
    std::string last_screen_;
};

}  // namespace tarvo::testing
