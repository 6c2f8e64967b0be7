// Fifty players append lessons and captured answers through the real
// recorder on the host file system while recupdate and capupdate's batch
// passes run again and again, each in a process of its own; then both run
// again after the players have left. Every lesson line must reach the permanent records exactly
// once and every captured response the lesson capture files exactly once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/dos_text.h"
#include "player/recorder/capture_list.h"
#include "player/recorder/session_record.h"
#include "tests/player/recorder/recorder_fixture.h"
#include "tools/capupdate/capupdate.h"
#include "tools/recupdate/recupdate.h"

namespace tarvo::testing {
namespace {

using namespace player;

constexpr int players = 50;
constexpr int lessons_per_session = 4;
constexpr int responses_per_lesson = 3;
constexpr std::int64_t first_login = 1700000000;

std::string student(int player) {
    char id[8];
    std::snprintf(id, sizeof id, "S%02d", player);
    return id;
}
std::string lesson_name(int lesson) {
    return "L" + std::to_string(lesson + 1);
}
std::int64_t lesson_time(int player, int lesson) {
    return first_login + player * 1000 + (lesson + 1) * 10;
}
// Right answers only at even positions, so both signs are met.
bool right(int response) {
    return response % 2 == 0;
}
std::string answer(int player, int lesson, int response) {
    return "a" + std::to_string(player) + "-" + std::to_string(lesson) + "-" +
           std::to_string(response);
}

// Occurrences of each expected line; anything else found counts as extra.
struct Tally {
    std::map<std::string, int> seen;
    int extra = 0;
    void expect(const std::string& line) { seen.emplace(line, 0); }
    void found(const std::string& line) {
        auto it = seen.find(line);
        if (it == seen.end()) {
            ++extra;
        } else {
            ++it->second;
        }
    }
    int lost() const {
        int n = 0;
        for (const auto& [line, count] : seen) n += count == 0;
        return n;
    }
    int twice() const {
        int n = extra;
        for (const auto& [line, count] : seen) n += count > 1 ? count - 1 : 0;
        return n;
    }
};

class PlayersAndToolsTest : public RecorderFixture {
protected:
    void SetUp() override {
        RecorderFixture::SetUp();
        std::string roll;
        for (int p = 0; p < players; ++p) roll += student(p) + ":Student:C1:K1\n";
        write_dos_text("tarvo/transact/roll", roll);
        make_directory("tarvo/records/errors");
        make_directory("tarvo/capture/C1");
        for (int l = 0; l < lessons_per_session; ++l)
            write_dos_text("tarvo/C1/" + lesson_name(l) + ".LSN",
                           "LOG\n#T0\n? a\n+ a\n#T1\n? b\n+ b\n#T2\n? c\n+ c\n");
    }

    // One player's whole session; the exit status tells whether every
    // recorder step went without a message.
    [[noreturn]] void play(int player, int start_fd) {
        char byte;
        while (::read(start_fd, &byte, 1) < 0) {
        }
        // The sessions begin one after another while the tools run.
        ::usleep(static_cast<useconds_t>(player * 2000));
        sign_in(student(player), true);
        set_time(first_login + player * 1000);
        bool ok = open_session_record(session);
        session.recording_on = ok;
        for (int l = 0; ok && l < lessons_per_session; ++l) {
            for (int r = 0; r < responses_per_lesson; ++r)
                capture_answer("T" + std::to_string(r), answer(player, l, r), right(r));
            // Spread the lesson ends over the tools' runs.
            ::usleep(static_cast<useconds_t>(4000 + (player * 37 + l * 101) % 8000));
            set_time(lesson_time(player, l));
            record_lesson(session, {"\\TARVO\\C1", lesson_name(l)}, 5 + l, 10, l % 2 == 0);
        }
        set_time(first_login + player * 1000 + 999);
        close_session_record();
        ::_exit(ok && messages.empty() ? 0 : 1);
    }

    std::vector<std::string> lines_of(const std::filesystem::path& file) const {
        std::vector<std::string> lines;
        std::string text;
        {
            std::FILE* in = std::fopen(file.c_str(), "rb");
            if (!in) return lines;
            char buffer[4096];
            std::size_t got;
            while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
            std::fclose(in);
        }
        records::DosTextLines reader(text);
        std::string_view line;
        while (reader.next(line)) lines.emplace_back(line);
        return lines;
    }
};

TEST_F(PlayersAndToolsTest, EveryLessonAndResponseIsMergedExactlyOnce) {
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < players; ++p) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            play(p, start[0]);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);  // every player starts now

    // capupdate's batch passes in a process of their own, recupdate in this
    // one: the two tools run at the same time as each other, too.
    int stop[2], counts[2];
    ASSERT_EQ(::pipe(stop), 0);
    ASSERT_EQ(::pipe(counts), 0);
    pid_t capupdate_loop = ::fork();
    ASSERT_GE(capupdate_loop, 0);
    if (capupdate_loop == 0) {
        ::close(stop[1]);
        ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
        int tally[3] = {0, 0, 0};  // runs, failed runs, runs that merged files
        char byte;
        // Until this test closes its end of the pipe.
        while (::read(stop[0], &byte, 1) != 0) {
            std::ostringstream out, err;
            int status = tools::run_capupdate({"3"}, out, err);
            ++tally[0];
            // 1 with "No capture files to update!" only: nothing was waiting.
            tally[1] += status != 0 && err.str().find("No capture files") == std::string::npos;
            tally[2] += status == 0;
            ::usleep(500);
        }
        ssize_t wrote = ::write(counts[1], tally, sizeof tally);
        ::_exit(wrote == sizeof tally ? 0 : 1);
    }
    ::close(stop[0]);
    ::close(counts[1]);

    std::ostringstream out, err;
    int recupdate_runs = 0, capupdate_runs = 0, failed_runs = 0, merging_runs = 0;
    auto run_recupdate = [&] {
        int status = tools::run_recupdate({}, out, err);
        ++recupdate_runs;
        failed_runs += status != 0 && err.str().find("up to date") == std::string::npos;
        merging_runs += status == 0;
        err.str("");
    };
    int finished = 0, succeeded = 0;
    while (finished < players) {
        run_recupdate();
        for (pid_t& child : children) {
            int status = 0;
            if (child == 0 || ::waitpid(child, &status, WNOHANG) != child) continue;
            child = 0;
            ++finished;
            succeeded += WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    ::close(stop[1]);
    int tally[3] = {0, 0, 0};
    EXPECT_EQ(::read(counts[0], tally, sizeof tally), static_cast<ssize_t>(sizeof tally));
    ::close(counts[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(capupdate_loop, &status, 0), capupdate_loop);
    capupdate_runs += tally[0];
    failed_runs += tally[1];
    merging_runs += tally[2];
    int runs_while_writing = recupdate_runs + capupdate_runs;
    int merging_while_writing = merging_runs;
    // After the players: until nothing is left (a file whose claimed name
    // was still taken waits for one more run).
    for (int i = 0; i < 3; ++i) {
        status = tools::run_capupdate({"3"}, out, err);
        ++capupdate_runs;
        failed_runs += status != 0 && err.str().find("No capture files") == std::string::npos;
        err.str("");
        run_recupdate();
    }
    EXPECT_EQ(succeeded, players);
    EXPECT_EQ(failed_runs, 0) << err.str();

    Tally lesson_entries, responses;
    for (int p = 0; p < players; ++p) {
        for (int l = 0; l < lessons_per_session; ++l) {
            lesson_entries.expect(student(p) + " \\TARVO\\C1\\" + lesson_name(l) + ":" +
                                  std::to_string(lesson_time(p, l)) + "," + std::to_string(5 + l) +
                                  "/10");
            for (int r = 0; r < responses_per_lesson; ++r)
                responses.expect(lesson_name(l) + " #T" + std::to_string(r) + " " +
                                 (right(r) ? "+" : "-") + ":" + student(p) + ":" + answer(p, l, r));
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(host_path("tarvo/records"))) {
        if (!entry.is_regular_file()) continue;
        std::string id = entry.path().filename().string();
        for (const std::string& line : lines_of(entry.path())) {
            // `<lesson path>:<entry>[:<entry>...]`
            std::size_t colon = line.find(':');
            std::string path = line.substr(0, colon);
            while (colon != std::string::npos) {
                std::size_t next = line.find(':', colon + 1);
                lesson_entries.found(id + " " + path + ":" +
                                     line.substr(colon + 1, next - colon - 1));
                colon = next;
            }
        }
    }
    for (int l = 0; l < lessons_per_session; ++l) {
        std::string heading;
        for (const std::string& line : lines_of(host_path("tarvo/capture/C1/" + lesson_name(l)))) {
            if (line.starts_with("#")) {
                heading = line;
            } else {
                responses.found(lesson_name(l) + " " + heading + " " + line);
            }
        }
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(host_path("tarvo/transact"))) {
        if (entry.is_regular_file() && entry.path().extension() != ".LOG" &&
            entry.path().filename() != "roll")
            left.push_back(entry.path().filename().string());
    }
    int split_sessions = 0;
    for (const std::string& line : lines_of(host_path("tarvo/records/errors/ERROR.LOG")))
        split_sessions += line == "Logout time not in transaction record.";

    EXPECT_EQ(lesson_entries.lost(), 0);
    EXPECT_EQ(lesson_entries.twice(), 0);
    EXPECT_EQ(responses.lost(), 0);
    EXPECT_EQ(responses.twice(), 0);
    EXPECT_EQ(left, std::vector<std::string>{});
    std::printf(
        "[ figures  ] %d sessions, %d lessons, %d responses; %d tool runs while the "
        "players wrote (%d of them merged files), %d in all; %d session files claimed "
        "before their logout; lessons lost %d, twice %d; responses lost %d, twice %d\n",
        players, players * lessons_per_session,
        players * lessons_per_session * responses_per_lesson, runs_while_writing,
        merging_while_writing, recupdate_runs + capupdate_runs, split_sessions,
        lesson_entries.lost(), lesson_entries.twice(), responses.lost(), responses.twice());
}

}  // namespace
}  // namespace tarvo::testing
