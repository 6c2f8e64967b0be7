// Two students whose ids share their first four characters sign in in the
// same second, one after the other, while recupdate and capupdate's batch
// passes run between the first student's lessons. Whatever the tools take,
// every lesson and every answer ends under its own student, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/records/dos_text.h"
#include "player/base/session.h"
#include "player/recorder/capture_list.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/session_record.h"
#include "tests/player/recorder/recorder_fixture.h"
#include "tools/capupdate/capupdate.h"
#include "tools/recupdate/recupdate.h"

namespace tarvo::testing {
namespace {

using namespace player;

constexpr std::int64_t login = 0x12345678;  // every name's counter starts at 5678
constexpr std::int64_t three_hours = 3 * 60 * 60;

// One player's session and recorder state, swapped in while it acts.
struct Player {
    Session session;
    RecorderState recorder;
};

class TwoPlayersTest : public RecorderFixture {
protected:
    void SetUp() override {
        RecorderFixture::SetUp();
        write_dos_text("tarvo/transact/roll", "STUDA:Ann:C1:K1:LOG\nSTUDB:Bob:C1:K1:LOG\n");
        make_directory("tarvo/records/errors");
        make_directory("tarvo/capture/C1");
        write_dos_text("tarvo/C1/VERBS.LSN", "#go\n? go\n+ went\n#see\n? see\n+ saw\n");
        write_dos_text("tarvo/C1/NOUNS.LSN", "#dog\n? dog\n+ chien\n");
        write_dos_text("tarvo/C1/COLOURS.LSN", "#red\n? red\n+ rouge\n");
        new_players();
    }

    // Both students before sign-in, with a laboratory of no session files.
    void new_players() {
        for (const char* directory : {"tarvo/transact", "tarvo/records", "tarvo/capture/C1"}) {
            for (const auto& entry : std::filesystem::directory_iterator(host_path(directory))) {
                if (entry.is_regular_file() && entry.path().filename() != "roll")
                    std::filesystem::remove(entry.path());
            }
        }
        reset_recorder();
        session = Session{};
        for (Player* player : {&a, &b}) {
            player->session = session;
            player->recorder = recorder_state();
            player->session.log_answers = true;
        }
        a.session.student_id = "STUDA";
        b.session.student_id = "STUDB";
    }

    void as(Player& player, const std::function<void()>& act) {
        std::swap(session, player.session);
        std::swap(recorder_state(), player.recorder);
        act();
        std::swap(session, player.session);
        std::swap(recorder_state(), player.recorder);
    }
    void sign_in_now() { session.recording_on = open_session_record(session); }
    void lesson(const char* script, std::vector<std::pair<const char*, const char*>> answers,
                int score) {
        for (const auto& [task, text] : answers) capture_answer(task, text, true);
        record_lesson(session, {"\\TARVO\\C1", script}, score, static_cast<int>(answers.size()),
                      true);
    }
    // recupdate, then capupdate's batch passes, on the fake clock's time.
    void run_tools() {
        std::ostringstream out, err;
        tools::run_recupdate({}, out, err);
        tools::run_capupdate({"3"}, out, err);
    }
    std::vector<std::string> transaction_files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(host_path("tarvo/transact"))) {
            std::string name = entry.path().filename().string();
            if (name.ends_with(".REC") || name.ends_with(".RCK")) names.push_back(name);
        }
        return names;
    }

    Player a, b;
};

TEST_F(TwoPlayersTest, EachLessonAndAnswerEndsUnderItsOwnStudentOnce) {
    struct Case {
        const char* name;
        std::function<void()> between;  // between STUDA's first and second lesson
    };
    const Case cases[] = {
        {"the tools run while STUDA's session goes on", [this] { run_tools(); }},
        {"the tools take STUDA's session for one that ended",
         [this] {
             set_time(login + three_hours);
             run_tools();
             set_time(login);
         }},
        {"a tool claimed STUDA's files and has not merged them yet",
         [this] {
             std::filesystem::rename(host_path("tarvo/transact/STUD5678.REC"),
                                     host_path("tarvo/transact/STUD5678.RCK"));
             std::filesystem::rename(host_path("tarvo/transact/STUD5678.CAP"),
                                     host_path("tarvo/transact/STUD5678.CPK"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        new_players();
        set_time(login);

        as(a, [this] {
            sign_in_now();
            lesson("VERBS", {{"go", "went"}, {"see", "saw"}}, 2);
        });
        c.between();
        // The same second: STUDB's names are STUDA's unless they are taken.
        as(b, [this] { sign_in_now(); });
        as(a, [this] { lesson("NOUNS", {{"dog", "chien"}}, 1); });
        as(b, [this] {
            lesson("COLOURS", {{"red", "rouge"}}, 1);
            close_session_record();
        });
        as(a, [] { close_session_record(); });
        EXPECT_EQ(messages, std::vector<std::string>{});

        // Every transaction file is one student's, and logs out at most once.
        for (const std::string& name : transaction_files()) {
            std::string text = transact(name);
            int logouts = 0;
            records::DosTextLines lines(text);
            std::string_view line;
            for (int n = 0; lines.next(line); ++n) {
                if (n >= 2 && line.find(':') == std::string_view::npos) ++logouts;
            }
            EXPECT_LE(logouts, 1) << name << "\n" << text;
        }

        // The session is over for both: the tools take everything now.
        set_time(login + 60);
        for (int run = 0; run < 3; ++run) run_tools();
        EXPECT_EQ(transaction_files(), std::vector<std::string>{});
        EXPECT_EQ(read_file("tarvo/records/STUDA"),
                  "\\TARVO\\C1\\NOUNS:305419896,1/1\r\n"
                  "\\TARVO\\C1\\VERBS:305419896,2/2\r\n");
        EXPECT_EQ(read_file("tarvo/records/STUDB"), "\\TARVO\\C1\\COLOURS:305419896,1/1\r\n");
        EXPECT_EQ(read_file("tarvo/capture/C1/VERBS"),
                  "#go\r\n+:STUDA:went\r\n#see\r\n+:STUDA:saw\r\n");
        EXPECT_EQ(read_file("tarvo/capture/C1/NOUNS"), "#dog\r\n+:STUDA:chien\r\n");
        EXPECT_EQ(read_file("tarvo/capture/C1/COLOURS"), "#red\r\n+:STUDB:rouge\r\n");
    }
}

}  // namespace
}  // namespace tarvo::testing
