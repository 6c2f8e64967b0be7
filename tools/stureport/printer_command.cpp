// The printer device on the host: a command started without a shell, fed
// the report's raw bytes on its standard input.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/stureport/report_writer.h"

extern char** environ;

namespace tarvo::tools::stureport {

namespace {

// Quotes have no meaning here: `lpr -P "a b"` becomes the four words `lpr`, `-P`, `"a` and `b"`.
// Runs of blanks give no empty words.
std::vector<std::string> split_at_blanks(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    for (char c : command) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is collected.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Owns the write end of the pipe and the child process; -1 in `pipe_` or `child_` means that one
// is already released. It is built after SIGPIPE has been set to ignored, and `close` puts the old
// action back.
class PrinterCommand final : public ByteSink {
public:
    PrinterCommand(std::string command, std::ostream& err, pid_t child, int pipe,
                   struct sigaction old_pipe_action)
        : command_(std::move(command)),
          err_(err),
          child_(child),
          pipe_(pipe),
          old_pipe_action_(old_pipe_action) {}
    // Makes sure the child is waited for and SIGPIPE restored when a report stops early; after an
    // explicit `close` this does nothing more.
    ~PrinterCommand() override { close(); }

    bool write(std::string_view bytes) override {
        // A pipe may take only part of the bytes: if 4096 of 5000 are written, the loop goes round
        // again with the remaining 904.
        while (!bytes.empty() && pipe_ >= 0) {
            ssize_t written = ::write(pipe_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                err_ << "stureport: the printer command " << command_
                     << " takes no more of the report: " << std::strerror(errno) << '\n';
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return pipe_ >= 0;
    }

    bool close() override {
        if (child_ < 0) return status_ok_;
        // The pipe has to be closed before the wait. A command that reads to the end of its input
        // would otherwise never finish, and `waitpid` would block forever.
        if (pipe_ >= 0) ::close(pipe_);
        pipe_ = -1;
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        // Later calls now return the stored result instead of waiting for a process that is gone.
        child_ = -1;
        ::sigaction(SIGPIPE, &old_pipe_action_, nullptr);
        // A command ended by a signal counts as failed too, but has no exit status to put in the
        // message.
        status_ok_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!status_ok_) {
            err_ << "stureport: the printer command " << command_ << " failed";
            if (WIFEXITED(status)) err_ << " with exit status " << WEXITSTATUS(status);
            err_ << '\n';
        }
        return status_ok_;
    }

private:
    std::string command_;
    std::ostream& err_;
    pid_t child_;
    int pipe_;
    struct sigaction old_pipe_action_;
    bool status_ok_ = true;
};

}  // namespace

std::unique_ptr<ByteSink> start_printer_command(const std::string& command, std::ostream& err) {
    std::vector<std::string> words = split_at_blanks(command);
    if (words.empty()) {
        err << "stureport: no printer command\n";
        return nullptr;
    }
    std::vector<char*> argv;
    // These pointers lead into `words`, which must stay unchanged until the spawn; the null added
    // below ends the list.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int ends[2];
    // Close-on-exec keeps the child from holding a copy of the write end, which would hide the end
    // of input from it. The duplicate made on its standard input does not carry the flag and stays
    // open.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        err << "stureport: cannot start the printer command " << command << ": "
            << std::strerror(errno) << '\n';
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    pid_t child = -1;
    // Looks the command up in PATH and returns the error number itself, which is why the message
    // below uses `failure` and not `errno`.
    int failure = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (failure != 0) {
        ::close(ends[1]);
        err << "stureport: cannot start the printer command " << command << ": "
            << std::strerror(failure) << '\n';
        return nullptr;
    }
    // A printer command that ends early must not end the report with SIGPIPE:
    // the write fails instead and is reported.
    struct sigaction ignore {};
    // SIGPIPE is changed only after the spawn, since an ignored signal would stay ignored in the
    // child.
    struct sigaction old_action {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &old_action);
    // From here the object owns the child and the write end, and `close` releases both.
    return std::make_unique<PrinterCommand>(command, err, child, ends[1], old_action);
}

}  // namespace tarvo::tools::stureport
