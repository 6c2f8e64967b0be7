// What a file server gives two machines that share a directory: 24 checks
// run across two mounts of one share (two "PCs"), printed as a table. The
// players and the batch tools are built for the weakest answers; this tells
// which answers a given server and client give.
//
//   tarvo_fileserver_probe [--wait SECONDS] NAME=DIR_A,DIR_B ...
//
// Each argument is one column: DIR_A and DIR_B are the same directory of the
// share as two mounts see it (DIR_A may be the server's own directory). The
// probe works in a directory of its own there and removes it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Shared by the polling checks and changed only by `--wait`; main reads all its arguments before
// probing, so one value serves every column.
double wait_limit_seconds = 3.0;

// One column of the table: `a` and `b` must lead to the same directory of the share. The checks
// mostly change something through `a` and look for it through `b`.
struct Pair {
    std::string name;
    fs::path a;
    fs::path b;
};

// Gives the symbolic name for the listed errors, so that answers in different columns compare
// easily; any other error falls back to the system's message text.
std::string errno_name(int error) {
    switch (error) {
        case 0: return "ok";
        case EEXIST: return "EEXIST";
        case EPERM: return "EPERM";
        case EACCES: return "EACCES";
        case EIO: return "EIO";
        case EBUSY: return "EBUSY";
        case ENOENT: return "ENOENT";
        case ENOLCK: return "ENOLCK";
        case EOPNOTSUPP: return "EOPNOTSUPP";
        case EWOULDBLOCK: return "EWOULDBLOCK";
        default: return std::strerror(error);
    }
}

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so each turn goes on from `done`. A result of
        // zero counts as failure too, which keeps the loop from spinning without progress.
        ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// A file that cannot be opened gives the same empty string as an empty file. Callers that poll for
// certain content therefore simply see "not yet" and try again.
std::string read_all(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return {};
    std::string text;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
    ::close(fd);
    return text;
}

bool make_file(const fs::path& file, const std::string& bytes) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes);
    // The close comes first in the condition, so the descriptor is released even after a failed
    // write. Its result counts because a network client may report a write error only at the
    // close.
    return ::close(fd) == 0 && ok;
}

bool is_there(const fs::path& file) {
    struct stat status {};
    // Any failure of lstat counts as "not there", not only ENOENT. Being lstat, it would find a
    // symbolic link itself rather than its target.
    return ::lstat(file.c_str(), &status) == 0;
}

// Asks the directory listing rather than the name itself, since a client may cache the two
// separately. The comparison is exact, letter case included.
bool listed(const fs::path& directory, const std::string& name) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir)) found = found || name == entry->d_name;
    ::closedir(dir);
    return found;
}

// Opens for appending as the system does: without O_APPEND, which a FUSE
// SMB client refuses at the open (EIO), and with it set on the descriptor.
int open_append(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY);
    // The flags are read first and O_APPEND added to them, since F_SETFL replaces the whole set of
    // status flags. There is no O_CREAT in the open above, so a missing file gives -1.
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND);
    return fd;
}

// True when the client takes O_APPEND at the open.
bool takes_append_at_open(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// True once `file` opens for writing: a FUSE SMB client refuses the file
// for a moment after another handle of it closed (the close reaches the
// server late), and the checks are about what comes after.
bool openable(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Seconds until `seen` holds, or a negative number when it did not within the limit.
double seconds_until(const std::function<bool()>& seen) {
    // `seen` is tried at least once before the limit is looked at, and the time it takes itself is
    // part of the result. A try that begins within the limit and succeeds after it still counts as
    // success.
    auto start = Clock::now();
    for (;;) {
        if (seen()) return std::chrono::duration<double>(Clock::now() - start).count();
        if (std::chrono::duration<double>(Clock::now() - start).count() > wait_limit_seconds)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// With the default limit a timeout (-1) reads "> 3 s"; 0.0015 gives "at once", 0.25 gives "250 ms"
// and 1.24 gives "1.2 s". Below two milliseconds the polling step of one millisecond leaves no
// meaningful figure.
std::string delay_text(double seconds) {
    char text[32];
    if (seconds < 0) {
        std::snprintf(text, sizeof text, "> %.0f s", wait_limit_seconds);
    } else if (seconds < 0.002) {
        return "at once";
    } else if (seconds < 1) {
        std::snprintf(text, sizeof text, "%.0f ms", seconds * 1000);
    } else {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    }
    return text;
}

// Runs `child` in a process of its own; its exit status.
int in_child(const std::function<int()>& child, pid_t& pid) {
    // The parent gets 0 as soon as the fork succeeds and does not wait, so two children can run
    // side by side; the exit status comes later from wait_child. The child leaves by _exit, so it
    // does not flush copies of the parent's output buffers or run its exit handlers.
    pid = ::fork();
    if (pid == 0) ::_exit(child());
    return pid > 0 ? 0 : -1;
}
// Gives -1 when the child was ended by a signal or could not be waited for, so that this is not
// mistaken for an exit status of 0 or 1.
int wait_child(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One line of the printed table: `answers` holds one text for each pair, in the order of the
// command line.
struct Row {
    std::string check;
    std::vector<std::string> answers;
};

// Runs the checks for one pair. run() sets `a_` and `b_` before the checks use them, and the
// checks hand back their results only by appending to `answers`, so the order of the calls and of
// the appends is the order of the rows.
class Probe {
public:
    Probe(const Pair& pair) : pair_(pair) {}

    // Every check in turn; the answers in the order of the rows.
    std::vector<std::string> run() {
        std::vector<std::string> answers;
        // A name of its own for each pair: a client may still know an earlier pair's.
        static int pairs_probed = 0;
        std::string dir =
            "PROBE" + std::to_string(::getpid()) + "-" + std::to_string(++pairs_probed);
        a_ = pair_.a / dir;
        b_ = pair_.b / dir;
        // The directory is made through one mount and must show up on the other, which proves that
        // both lead to the same place. If either step fails, all 24 rows get the same text and no
        // check runs.
        if (::mkdir(a_.c_str(), 0755) != 0 || seconds_until([&] { return is_there(b_); }) < 0) {
            return std::vector<std::string>(24, "no shared directory");
        }
        // The groups append 2, 4, 2, 5, 8 and 3 answers, 24 in all. Moving a call, or adding an
        // answer to a group, means changing `checks` in the same way, since rows are matched by
        // position alone.
        exclusive_create(answers);
        locks(answers);
        appends(answers);
        open_file_moved(answers);
        visibility(answers);
        names(answers);
        // With the error code, a failed removal does not throw, and the answers already gathered
        // are still returned.
        std::error_code ignored;
        fs::remove_all(a_, ignored);
        return answers;
    }

private:
    // 1-2: both mounts create the same 30 names with O_EXCL at once.
    void exclusive_create(std::vector<std::string>& answers) {
        constexpr int names = 30;
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) return;
        // Builds the work of one racer. The inner lambda copies what it uses, because the
        // parameter `report` is gone once this call returns.
        auto racer = [&](const fs::path& dir, int report) {
            return [=] {
                int won = 0, other_errors = 0, last_error = 0;
                for (int i = 0; i < names; ++i) {
                    fs::path file = dir / ("RACE" + std::to_string(i) + ".REC");
                    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                    if (fd >= 0) {
                        ++won;
                        ::close(fd);
                    } else if (errno != EEXIST) {
                        ++other_errors;
                        last_error = errno;
                    }
                }
                int result[3] = {won, other_errors, last_error};
                // Memory is not shared after the fork, so the counts go back through the pipe.
                // Twelve or so bytes are far below the size up to which pipe writes are atomic, so
                // the two results cannot mix.
                return ::write(report, result, sizeof result) == sizeof result ? 0 : 1;
            };
        };
        pid_t one, two;
        in_child(racer(a_, pipe_fds[1]), one);
        in_child(racer(b_, pipe_fds[1]), two);
        // Waiting before reading cannot block the children: their two small results fit in the
        // pipe's buffer.
        wait_child(one);
        wait_child(two);
        ::close(pipe_fds[1]);
        int won = 0, other = 0, error = 0, result[3];
        // The loop ends at end of file, which comes only when no process holds the write end any
        // more; that is why the parent closes its own copy first.
        while (::read(pipe_fds[0], result, sizeof result) == sizeof result) {
            won += result[0];
            other += result[1];
            if (result[2]) error = result[2];
        }
        ::close(pipe_fds[0]);
        // With one winner for each name the two counts add up to 30. If one mount won 17 and the
        // other 16, the sum is 33 and 3 names were given to both.
        int both = won - names;
        answers.push_back(both <= 0 ? "yes" : "no: both won " + std::to_string(both) + " of 30");
        answers.push_back(other == 0 ? "EEXIST"
                                     : std::to_string(other) + " times " + errno_name(error));
    }

    // 3-6: a lock taken on one mount, tried from the other.
    void locks(std::vector<std::string>& answers) {
        fs::path file_a = a_ / "LOCK.TXT";
        make_file(file_a, "x");
        fs::path file_b = b_ / "LOCK.TXT";
        // The result is not used: this only gives the second mount time to learn of the file
        // before it is opened there.
        seconds_until([&] { return is_there(file_b); });
        int fd_a = ::open(file_a.c_str(), O_RDWR);
        int fd_b = ::open(file_b.c_str(), O_RDWR);
        // LOCK_NB makes a refusal come back at once as an error, where a plain LOCK_EX could hang
        // the probe.
        int flock_a = ::flock(fd_a, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        answers.push_back(flock_a == 0 ? "yes" : "no: " + errno_name(flock_a));
        pid_t child;
        // The other mount's attempt from another process, as another PC's.
        in_child([&] { return ::flock(fd_b, LOCK_EX | LOCK_NB) == 0 ? 0 : 1; }, child);
        bool held_back = wait_child(child) == 1;
        // If the first lock was not granted, the other mount's attempt says nothing, so the answer
        // is a dash.
        answers.push_back(flock_a != 0 ? "-" : held_back ? "yes" : "no");
        ::flock(fd_a, LOCK_UN);
        // The start and length stay zero, and a length of zero means up to the end of the file,
        // however far it grows. The lock thus covers the whole file.
        struct flock region {};
        region.l_type = F_WRLCK;
        region.l_whence = SEEK_SET;
        int fcntl_a = ::fcntl(fd_a, F_SETLK, &region) == 0 ? 0 : errno;
        answers.push_back(fcntl_a == 0 ? "yes" : "no: " + errno_name(fcntl_a));
        // Here the separate process is essential: fcntl locks belong to the process, so a second
        // attempt from this one would not conflict with its own lock.
        in_child(
            [&] {
                struct flock other {};
                other.l_type = F_WRLCK;
                other.l_whence = SEEK_SET;
                return ::fcntl(fd_b, F_SETLK, &other) == 0 ? 0 : 1;
            },
            child);
        held_back = wait_child(child) == 1;
        answers.push_back(fcntl_a != 0 ? "-" : held_back ? "yes" : "no");
        ::close(fd_a);
        ::close(fd_b);
    }

    // 7-8: both mounts append 200 lines each to one file at once.
    void appends(std::vector<std::string>& answers) {
        bool refused = false;
        // The first round appends without locks and gives row 7, the second locks around each line
        // and gives row 8. Each has its own file, so lines from one round cannot count in the
        // other.
        for (bool locked : {false, true}) {
            std::string name = locked ? "APPEND2.TXT" : "APPEND1.TXT";
            make_file(a_ / name, "");
            // Tried before the appenders start, and only in the first round; the outcome is added
            // as a remark to that round's answer.
            if (!locked) {
                refused = !takes_append_at_open(b_ / name);
            }
            seconds_until([&] { return openable(a_ / name) && openable(b_ / name); });
            constexpr int lines = 100;
            auto appender = [&](const fs::path& file, char who) {
                return [=] {
                    int fd = open_append(file);
                    if (fd < 0) return 1;
                    for (int i = 0; i < lines; ++i) {
                        // The lock is taken for each line, not for the whole run, so the two
                        // appenders really take turns and each must find the end the other has
                        // just moved.
                        if (locked) ::flock(fd, LOCK_EX);
                        std::string line = std::string(1, who) + std::to_string(i) + "\n";
                        bool ok = write_all(fd, line);
                        // The fsync has to come before the unlock: otherwise the other mount could
                        // get the lock while this line is still in the local cache, and append at
                        // an old end of file.
                        if (locked) {
                            ::fsync(fd);
                            ::flock(fd, LOCK_UN);
                        }
                        if (!ok) return 1;
                    }
                    return ::close(fd) == 0 ? 0 : 1;
                };
            };
            pid_t one, two;
            in_child(appender(a_ / name, 'a'), one);
            in_child(appender(b_ / name, 'b'), two);
            int failed = (wait_child(one) != 0) + (wait_child(two) != 0);
            // A pause for closes and cached data to reach the server before the lines are counted.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::string text = read_all(a_ / name);
            int found = 0;
            for (char c : text) found += c == '\n';
            // Each appender writes 100 lines, so 200 line ends are expected; with 187 found the
            // answer is "13 of 200 lines lost". Only the line ends are counted, not what the lines
            // say.
            int lost = 2 * lines - found;
            std::string answer = lost == 0 ? "ok"
                                           : std::to_string(lost) + " of " +
                                                 std::to_string(2 * lines) + " lines lost";
            if (refused && !locked) answer += " (O_APPEND refused at the open: EIO)";
            if (failed) answer += ", an appender failed";
            answers.push_back(answer);
        }
    }

    // 9-13: a file held open on one mount, renamed or removed on the other.
    void open_file_moved(std::vector<std::string>& answers) {
        make_file(a_ / "HELD.REC", "one\n");
        seconds_until([&] { return openable(b_ / "HELD.REC"); });
        // Opened on the second mount before the rename on the first, as the check is about a
        // descriptor that already exists when the name changes.
        int held = open_append(b_ / "HELD.REC");
        int renamed =
            ::rename((a_ / "HELD.REC").c_str(), (a_ / "HELD.RCK").c_str()) == 0 ? 0 : errno;
        answers.push_back(renamed == 0 ? "yes" : "no: " + errno_name(renamed));
        // The fsync is part of the test, because a write into the client's cache can succeed
        // although the server later refuses it.
        bool wrote = held >= 0 && write_all(held, "two\n") && ::fsync(held) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::string text = read_all(renamed == 0 ? a_ / "HELD.RCK" : a_ / "HELD.REC");
        answers.push_back(!wrote ? "no: the write failed"
                          : text == "one\ntwo\n"
                              ? "yes, into the renamed file"
                              : "written, not seen (" + std::to_string(text.size()) + " bytes)");
        // Without a rename there is no old name to vanish, so the wait is skipped and the row
        // shows a dash.
        double gone = renamed == 0 ? seconds_until([&] { return !is_there(b_ / "HELD.REC"); }) : -1;
        answers.push_back(renamed == 0 ? delay_text(gone) : "-");
        if (held >= 0) ::close(held);

        make_file(a_ / "GONE.REC", "one\n");
        seconds_until([&] { return openable(b_ / "GONE.REC"); });
        held = open_append(b_ / "GONE.REC");
        int removed = ::unlink((a_ / "GONE.REC").c_str()) == 0 ? 0 : errno;
        answers.push_back(removed == 0 ? "yes" : "no: " + errno_name(removed));
        wrote = held >= 0 && write_all(held, "two\n");
        // The close counts here as the fsync does above: an error held back by the client may
        // appear only now.
        int closed = held >= 0 ? ::close(held) : -1;
        answers.push_back(wrote && closed == 0 ? "yes, under no name" : "no");
    }

    // 14-21: how soon one mount sees the other's changes.
    void visibility(std::vector<std::string>& answers) {
        make_file(a_ / "NEW.TXT", "1");
        answers.push_back(delay_text(seconds_until([&] { return is_there(b_ / "NEW.TXT"); })));
        // A second file, so that the delay of the listing is measured from its own creation and
        // not from that of the file stat has just waited for.
        make_file(a_ / "LISTED.TXT", "1");
        answers.push_back(delay_text(seconds_until([&] { return listed(b_, "LISTED.TXT"); })));
        ::unlink((a_ / "NEW.TXT").c_str());
        answers.push_back(delay_text(seconds_until([&] { return !is_there(b_ / "NEW.TXT"); })));
        ::unlink((a_ / "LISTED.TXT").c_str());
        answers.push_back(delay_text(seconds_until([&] { return !listed(b_, "LISTED.TXT"); })));

        make_file(a_ / "GROWS.TXT", "1");
        seconds_until([&] { return openable(a_ / "GROWS.TXT") && openable(b_ / "GROWS.TXT"); });
        // The reader is opened while the file holds one byte, so the later reads show whether an
        // existing descriptor learns of the growth.
        int reader = ::open((b_ / "GROWS.TXT").c_str(), O_RDONLY);
        struct stat status {};
        ::stat((b_ / "GROWS.TXT").c_str(), &status);  // B has seen the old size
        int writer = open_append(a_ / "GROWS.TXT");
        // Four bytes after the first one make five, the size that both following checks wait for.
        write_all(writer, "2345");
        ::fsync(writer);
        ::close(writer);
        answers.push_back(delay_text(seconds_until([&] {
            struct stat now {};
            return ::stat((b_ / "GROWS.TXT").c_str(), &now) == 0 && now.st_size == 5;
        })));
        // This clock starts only after the stat check has ended, so the row shows the further
        // delay for readers, not the time since the append.
        answers.push_back(delay_text(seconds_until([&] {
            char buffer[8];
            // pread leaves the file offset alone, so each try reads from the start. The buffer has
            // room for 8 bytes, so a result of 5 means the whole grown file.
            return ::pread(reader, buffer, sizeof buffer, 0) == 5;
        })));
        ::close(reader);

        make_file(a_ / "REPLACED.TXT", "old");
        seconds_until([&] { return is_there(b_ / "REPLACED.TXT"); });
        // Read once beforehand so that the second mount may hold the old content in its cache; the
        // check is whether it gives that up after the rename.
        read_all(b_ / "REPLACED.TXT");
        make_file(a_ / "REPLACED.$$$", "new");
        ::rename((a_ / "REPLACED.$$$").c_str(), (a_ / "REPLACED.TXT").c_str());
        answers.push_back(
            delay_text(seconds_until([&] { return read_all(b_ / "REPLACED.TXT") == "new"; })));

        // Directory times: whole seconds, or finer.
        bool finer = false;
        // One time with no fraction could be chance, so up to five files are made, each changing
        // the directory. A single nonzero fraction settles it and ends the loop.
        for (int i = 0; i < 5 && !finer; ++i) {
            make_file(a_ / ("TICK" + std::to_string(i)), "");
            struct stat dir {};
            ::stat(b_.c_str(), &dir);
            finer = dir.st_mtim.tv_nsec != 0;
        }
        answers.push_back(finer ? "finer than a second" : "whole seconds");
    }

    // 22-24: letter case.
    void names(std::vector<std::string>& answers) {
        make_file(a_ / "CASE.TXT", "upper");
        seconds_until([&] { return is_there(b_ / "CASE.TXT"); });
        bool blind = is_there(b_ / "case.txt");
        answers.push_back(blind ? "yes (case-blind)" : "no (case-sensitive)");
        // O_EXCL makes the server decide whether the two spellings are one name: a case-blind one
        // should refuse with EEXIST, a case-sensitive one creates a second file.
        int fd = ::open((b_ / "case.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        int error = fd >= 0 ? 0 : errno;
        if (fd >= 0) ::close(fd);
        answers.push_back(error == 0 ? "yes, two files" : "no: " + errno_name(error));
        struct stat upper {
        }, lower{};
        bool both = ::stat((b_ / "CASE.TXT").c_str(), &upper) == 0 &&
                    ::stat((b_ / "case.txt").c_str(), &lower) == 0;
        // The order of the cases matters. Different inode numbers mean one file under two numbers
        // only if the other spelling was found before the create and the create was refused; such
        // numbers cannot be used to tell whether two paths are the same file.
        answers.push_back(!both                          ? "-"
                          : upper.st_ino == lower.st_ino ? "one inode"
                          : blind && error != 0          ? "two inodes for one file"
                                                         : "two inodes, two files");
    }

    Pair pair_;
    fs::path a_, b_;
};

// The titles go with the answers by index alone. "its descriptor still writes" stands twice on
// purpose of position: each belongs to the row just above it.
const char* const checks[24] = {
    "exclusive create race: one winner",
    "exclusive create: the loser's error",
    "flock works",
    "flock seen by the other mount",
    "fcntl lock works",
    "fcntl lock seen by the other mount",
    "appends from both at once",
    "appends from both, flock + fsync each",
    "rename of a file open on the other mount",
    "its descriptor still writes",
    "old name gone on the other mount after",
    "unlink of a file open on the other mount",
    "its descriptor still writes",
    "new file seen by stat",
    "new file seen in the listing",
    "deleted file gone for stat",
    "deleted file gone from the listing",
    "grown size seen by stat",
    "appended bytes read through an open descriptor",
    "file replaced by rename: new content read",
    "directory modification time",
    "a name found in another case",
    "two names that differ only in case",
    "two spellings' inode numbers",
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<Pair> pairs;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // A `--wait` with nothing after it is not taken here; it goes on as a column argument, has
        // no comma and ends in the usage message.
        if (argument == "--wait" && i + 1 < argc) {
            wait_limit_seconds = std::stod(argv[++i]);
            continue;
        }
        auto comma = argument.rfind(',');
        // The last comma is found first, then the last equals sign before it. For
        // "SMB=/mnt/a,/mnt/b" these are 10 and 3, which gives "SMB", "/mnt/a" and "/mnt/b". So
        // DIR_B cannot contain a comma, nor DIR_A an equals sign.
        auto equals = comma == std::string::npos ? comma : argument.rfind('=', comma);
        if (equals == std::string::npos || comma == std::string::npos) {
            std::cerr << "usage: tarvo_fileserver_probe [--wait SECONDS] NAME=DIR_A,DIR_B ...\n";
            return 2;
        }
        pairs.push_back({argument.substr(0, equals),
                         argument.substr(equals + 1, comma - equals - 1),
                         argument.substr(comma + 1)});
    }
    if (pairs.empty()) {
        std::cerr << "usage: tarvo_fileserver_probe [--wait SECONDS] NAME=DIR_A,DIR_B ...\n";
        return 2;
    }
    std::vector<Row> rows;
    for (const char* check : checks) rows.push_back({check, {}});
    for (const Pair& pair : pairs) {
        std::vector<std::string> answers = Probe(pair).run();
        // Keeps every column as long as the list of checks, so that the loop below can index it; a
        // place without an answer shows "?".
        answers.resize(rows.size(), "?");
        for (std::size_t r = 0; r < rows.size(); ++r) rows[r].answers.push_back(answers[r]);
    }
    // A Markdown table, as docs/laboratory.md shows it.
    std::cout << "| |";
    for (const Pair& pair : pairs) std::cout << " " << pair.name << " |";
    std::cout << "\n|---|";
    for (std::size_t i = 0; i < pairs.size(); ++i) std::cout << "---|";
    std::cout << "\n";
    // The table is printed by rows while the answers came by columns, so nothing appears until the
    // last pair has been probed.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::cout << "| " << r + 1 << ". " << rows[r].check << " |";
        for (const std::string& answer : rows[r].answers) std::cout << " " << answer << " |";
        std::cout << "\n";
    }
    // An answer of "no" is a finding, not a failure, so the status is 0 whatever the table says; 2
    // is kept for wrong arguments.
    return 0;
}
