// A laboratory day on one machine: players whose ids share their first four
// characters sign in in the same second and write their lessons and answers
// through the real recorder, each in a process of its own, while the real
// recupdate and `capupdate 3` binaries run again and again. Then every
// lesson and every answer must be found under its own student, once.
//
// Two days: one whose sessions the tools see going on (they wait for the
// logout), and one whose players' clocks lag three hours, so the tools take
// every session while it still writes and its names are freed and made
// again by the other players. TARVO_DAY_PLAYERS and TARVO_DAY_LESSONS make
// the day larger (scripts/laboratory_day.sh runs 200 players).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/records/dos_text.h"
#include "player/recorder/capture_list.h"
#include "player/recorder/session_record.h"
#include "tests/player/recorder/recorder_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;
using namespace player;

constexpr int answers_per_lesson = 3;

int from_environment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

std::string student(int player) {
    char id[16];
    std::snprintf(id, sizeof id, "STUD%03d", player);
    return id;
}
std::string lesson_name(int lesson) {
    return "L" + std::to_string(lesson + 1);
}
std::string answer(int player, int lesson, int response) {
    return "a" + std::to_string(player) + "-" + std::to_string(lesson) + "-" +
           std::to_string(response);
}

std::vector<std::string> dos_lines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    records::DosTextLines reader(text);
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    return lines;
}

// Where each expected item was found: under its own student, or another.
struct Tally {
    std::map<std::string, int> own;
    int under_another_id = 0;
    int unexpected = 0;
    void expect(const std::string& key) { own.emplace(key, 0); }
    void found(const std::string& key, bool own_student) {
        auto it = own.find(key);
        if (it == own.end()) {
            ++unexpected;
        } else if (own_student) {
            ++it->second;
        } else {
            ++under_another_id;
        }
    }
    int found_once() const {
        int n = 0;
        for (const auto& [key, count] : own) n += count == 1;
        return n;
    }
    int missing() const {
        int n = 0;
        for (const auto& [key, count] : own) n += count == 0;
        return n;
    }
    int doubled() const {
        int n = 0;
        for (const auto& [key, count] : own) n += count > 1 ? count - 1 : 0;
        return n;
    }
};

// A tool binary run again and again in a process of its own until the
// test closes its pipe; it reports its runs and the files it named.
struct ToolLoop {
    pid_t pid = 0;
    int stop = -1;
    int counts = -1;
};

class PlayersDay : public RecorderFixture {
protected:
    void SetUp() override {
        RecorderFixture::SetUp();
        std::string roll;
        for (int p = 0; p < players; ++p) roll += student(p) + ":Student:C1:K1:LOG\n";
        write_dos_text("tarvo/transact/roll", roll);
        make_directory("tarvo/records/errors");
        make_directory("tarvo/capture/C1");
        std::string script;
        for (int r = 0; r < answers_per_lesson; ++r) {
            std::string task = "T" + std::to_string(r);
            script += "#" + task + "\n? " + task + "\n+ x\n";
        }
        for (int l = 0; l < lessons; ++l)
            write_dos_text("tarvo/C1/" + lesson_name(l) + ".LSN", script);
    }

    // One session; the exit status tells whether every step went without a message.
    [[noreturn]] void play(int player, int start_fd, std::int64_t first_login) {
        char byte;
        while (::read(start_fd, &byte, 1) < 0) {
        }
        sign_in(student(player), true);
        set_time(first_login);  // every player in the same second
        bool ok = open_session_record(session);
        session.recording_on = ok;
        for (int l = 0; ok && l < lessons; ++l) {
            for (int r = 0; r < answers_per_lesson; ++r)
                capture_answer("T" + std::to_string(r), answer(player, l, r), r % 2 == 0);
            // Lessons end over a second or so, while the tools run.
            ::usleep(static_cast<useconds_t>(50000 + (player * 37 + l * 101) % 200 * 1000));
            set_time(first_login + 10 * (l + 1));  // the lesson ends in the same second too
            // The lesson and the player it belongs to: score and task count.
            record_lesson(session, {"\\TARVO\\C1", lesson_name(l)}, l + 1, player + 1, false);
        }
        set_time(first_login + 10 * (lessons + 1));
        close_session_record();
        ::_exit(ok && messages.empty() ? 0 : 1);
    }

    ToolLoop start_tool(const std::vector<std::string>& command) {
        int stop[2], counts[2];
        EXPECT_EQ(::pipe(stop), 0);
        EXPECT_EQ(::pipe(counts), 0);
        pid_t child = ::fork();
        if (child == 0) {
            // Another loop's pipe ends only when this process lets it go.
            for (int fd : loop_pipes) ::close(fd);
            ::close(stop[1]);
            ::close(counts[0]);
            ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
            int tally[2] = {0, 0};  // runs, files named
            char byte;
            while (::read(stop[0], &byte, 1) != 0) {
                tally[0] += 1;
                tally[1] += run_tool(command, "during");
            }
            ssize_t wrote = ::write(counts[1], tally, sizeof tally);
            ::_exit(wrote == sizeof tally ? 0 : 1);
        }
        ::close(stop[0]);
        ::close(counts[1]);
        loop_pipes.push_back(stop[1]);
        loop_pipes.push_back(counts[0]);
        return {child, stop[1], counts[0]};
    }
    // Stops the loop; its runs and the files it named.
    std::pair<int, int> stop_tool(ToolLoop& loop) {
        ::close(loop.stop);
        int tally[2] = {0, 0};
        EXPECT_EQ(::read(loop.counts, tally, sizeof tally), static_cast<ssize_t>(sizeof tally));
        ::close(loop.counts);
        int status = 0;
        EXPECT_EQ(::waitpid(loop.pid, &status, 0), loop.pid);
        return {tally[0], tally[1]};
    }
    // One run of a tool binary in the laboratory's root; the files it named
    // (its "\t<name>" lines).
    int run_tool(const std::vector<std::string>& command, const std::string& tag) {
        fs::path out = lab() / ("tool-" + command[0] + "-" + tag + ".out");
        pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(lab().c_str()) != 0) ::_exit(127);
            int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::string program = std::string(TARVO_BIN_DIR) + "/" + command[0];
            std::vector<char*> argv{program.data()};
            std::vector<std::string> arguments(command.begin() + 1, command.end());
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        int named = 0;
        for (const std::string& line : dos_lines(out)) {
            named += line.starts_with("\t") && (line.ends_with(".REC") || line.ends_with(".RCK") ||
                                                line.ends_with(".CAP") || line.ends_with(".CPK"));
        }
        return named;
    }

    void run_day(std::int64_t first_login, const char* day) {
        // The tools first: their processes must not hold the players' start pipe.
        ToolLoop recupdate = start_tool({"recupdate"});
        ToolLoop capupdate = start_tool({"capupdate", "3"});
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < players; ++p) {
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int fd : loop_pipes) ::close(fd);
                ::close(start[1]);
                play(p, start[0], first_login);
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);  // every player starts now
        int succeeded = 0;
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            succeeded += WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        auto [recupdate_runs, recupdate_files] = stop_tool(recupdate);
        auto [capupdate_runs, capupdate_files] = stop_tool(capupdate);
        loop_pipes.clear();
        // After the players: until nothing is left.
        for (int run = 0; run < 4; ++run) {
            run_tool({"recupdate"}, "after");
            run_tool({"capupdate", "3"}, "after");
        }
        EXPECT_EQ(succeeded, players);

        Tally lesson_results, answers;
        for (int p = 0; p < players; ++p) {
            for (int l = 0; l < lessons; ++l) {
                lesson_results.expect(std::to_string(p) + " " + lesson_name(l));
                for (int r = 0; r < answers_per_lesson; ++r) answers.expect(answer(p, l, r));
            }
        }
        for (const auto& entry : fs::directory_iterator(host_path("tarvo/records"))) {
            if (!entry.is_regular_file()) continue;
            std::string id = entry.path().filename().string();
            for (const std::string& line : dos_lines(entry.path())) {
                // `\TARVO\C1\L<n>:<time>,<score>/<tasks>[:...]`: score n, tasks player + 1
                std::size_t colon = line.find(':');
                while (colon != std::string::npos) {
                    std::size_t comma = line.find(',', colon);
                    std::size_t slash = line.find('/', comma);
                    int score = std::atoi(line.c_str() + comma + 1);
                    int owner = std::atoi(line.c_str() + slash + 1) - 1;
                    lesson_results.found(std::to_string(owner) + " " + lesson_name(score - 1),
                                         id == student(owner));
                    colon = line.find(':', colon + 1);
                }
            }
        }
        for (int l = 0; l < lessons; ++l) {
            for (const std::string& line :
                 dos_lines(host_path("tarvo/capture/C1/" + lesson_name(l)))) {
                if (line.starts_with("#")) continue;
                // `<sign>:<id>:a<player>-<lesson>-<response>`
                std::size_t second = line.find(':', 2);
                std::string id = line.substr(2, second - 2);
                std::string text = line.substr(second + 1);
                answers.found(text, id == student(std::atoi(text.c_str() + 1)));
            }
        }
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(host_path("tarvo/transact"))) {
            std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "roll") left.push_back(name);
        }
        int split_sessions = 0;
        for (const std::string& line : dos_lines(host_path("tarvo/records/errors/ERROR.LOG")))
            split_sessions += line == "Logout time not in transaction record.";

        EXPECT_EQ(lesson_results.missing(), 0);
        EXPECT_EQ(lesson_results.doubled(), 0);
        EXPECT_EQ(lesson_results.under_another_id, 0);
        EXPECT_EQ(lesson_results.unexpected, 0);
        EXPECT_EQ(answers.missing(), 0);
        EXPECT_EQ(answers.doubled(), 0);
        EXPECT_EQ(answers.under_another_id, 0);
        EXPECT_EQ(answers.unexpected, 0);
        EXPECT_EQ(left, std::vector<std::string>{});
        std::printf(
            "[ figures  ] %s: %d players (ids STUD000..), %d lessons and %d answers expected; "
            "lessons under their own student %d, missing %d, doubled %d, under another id %d; "
            "answers under their own student %d, missing %d, doubled %d, under another id %d; "
            "while the players wrote: %d recupdate runs taking %d transaction files, %d "
            "capupdate 3 runs taking %d capture files; %d sessions taken before their logout\n",
            day, players, players * lessons, players * lessons * answers_per_lesson,
            lesson_results.found_once(), lesson_results.missing(), lesson_results.doubled(),
            lesson_results.under_another_id, answers.found_once(), answers.missing(),
            answers.doubled(), answers.under_another_id, recupdate_runs, recupdate_files,
            capupdate_runs, capupdate_files, split_sessions);
    }

    std::vector<int> loop_pipes;  // the test's ends of the tool loops' pipes
    int players = from_environment("TARVO_DAY_PLAYERS", 40);
    int lessons = from_environment("TARVO_DAY_LESSONS", 3);
};

TEST_F(PlayersDay, SessionsTheToolsSeeGoingOn) {
    run_day(std::time(nullptr), "sessions going on");
}

TEST_F(PlayersDay, SessionsTheToolsTakeWhileTheyStillWrite) {
    run_day(std::time(nullptr) - 3 * 60 * 60, "clocks three hours behind");
}

}  // namespace
}  // namespace tarvo::testing
