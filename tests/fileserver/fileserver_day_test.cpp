// A laboratory day on a real file server: players on several "PCs" (mounts
// of one share through the FUSE SMB client, case-blind and case-sensitive,
// and through sshfs) with ids that share their first four characters, while
// recupdate and `capupdate 3` run again and again on the server's own
// directory (and once from a mount). Afterwards every lesson and every
// captured answer must be in its own student's files, exactly once.
//
// The servers come from tests/fileserver/lab_servers.sh; with_servers.sh
// starts them and names their directory in TARVO_LAB_DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/temp_lab.h"
#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Pc {
    std::string name;
    std::string kind;
    fs::path directory;  // where this PC sees the share
};

struct Lesson {
    const char* script;  // in the student's class directory
    const char* title;
    int tasks;
};
constexpr Lesson lessons[] = {{"L1", "Lesson one", 2}, {"L2", "Lesson two", 1}};
// Two players on each PC; more for a heavier day (TARVO_DAY_PLAYERS_PER_PC,
// up to 4: the ids are STUD and one letter).
int players_per_pc() {
    const char* count = std::getenv("TARVO_DAY_PLAYERS_PER_PC");
    return count ? std::clamp(std::atoi(count), 1, 4) : 2;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
// The answer a student types: it names the student, the lesson and the task,
// so an answer filed under another id is seen as such.
std::string answer(const std::string& id, const Lesson& lesson, int task) {
    return lower(id) + lower(lesson.script) + "w" + std::to_string(task + 1);
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
void write_dos_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    for (char c : text) {
        if (c == '\n') out << '\r';
        out << c;
    }
}
std::vector<std::string> lines_of(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(read_file(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// What one kind of item gave: each expected item found how often, and the
// items found under an id that is not theirs.
struct Count {
    std::map<std::string, int> found;  // expected item -> times found under its own id
    int elsewhere = 0;
    std::string strays;  // what was found under another id
    std::string not_once() const {
        std::string items;
        for (const auto& [item, times] : found) {
            if (times != 1) items += item + " x" + std::to_string(times) + "\n";
        }
        return items + strays;
    }
    int expected() const { return static_cast<int>(found.size()); }
    int own() const {
        int n = 0;
        for (const auto& [item, times] : found) n += times == 1;
        return n;
    }
    int missing() const {
        int n = 0;
        for (const auto& [item, times] : found) n += times == 0;
        return n;
    }
    int doubled() const {
        int n = 0;
        for (const auto& [item, times] : found) n += times > 1 ? times - 1 : 0;
        return n;
    }
};

// How long a player may take to show what it shows next: longer in an
// emulated guest (TARVO_DAY_WAIT_SECONDS).
std::chrono::milliseconds wait_limit() {
    const char* seconds = std::getenv("TARVO_DAY_WAIT_SECONDS");
    return std::chrono::seconds(seconds ? std::atoi(seconds) : 20);
}

class FileServerDay : public ::testing::Test {
protected:
    void SetUp() override {
        const char* lab = std::getenv("TARVO_LAB_DIR");
        if (!lab) GTEST_SKIP() << "TARVO_LAB_DIR not set: run through with_servers.sh";
        share = fs::path(lab) / "share";
        std::istringstream pcs(read_file(fs::path(lab) / "pcs"));
        Pc pc;
        std::string directory;
        while (pcs >> pc.name >> pc.kind >> directory) {
            pc.directory = directory;
            this->pcs.push_back(pc);
        }
        ASSERT_GE(this->pcs.size(), 2u);
        // Ids that share their first four characters, so every PC's unique
        // name probe collides with every other's.
        std::string roll;
        for (std::size_t p = 0; p < this->pcs.size(); ++p) {
            for (int i = 0; i < players_per_pc(); ++i) {
                std::string id = "STUD" + std::string(1, static_cast<char>('A' + ids.size()));
                ids.push_back(id);
                player_pc.push_back(p);
                roll += id + ":Student " + id + ":" + id + ":C1:LOG\n";
                fs::create_directories(share / "TARVO/CAPTURE" / id);
                for (const Lesson& lesson : lessons) {
                    std::string script = "C  " + std::string(lesson.title) + "\n@ <NOD> <NOPR>\n";
                    for (int t = 0; t < lesson.tasks; ++t) {
                        script += "#w" + std::to_string(t + 1) + "\n? Word " +
                                  std::to_string(t + 1) + " of " + lesson.script + ":\n+ *\n";
                    }
                    write_dos_text(share / "TARVO" / id / (std::string(lesson.script) + ".LSN"),
                                   script);
                }
            }
        }
        write_dos_text(share / "TARVO/TRANSACT/ROLL", roll);
        write_dos_text(share / "TARVO/TRANSACT/CLASSES", "Lab:Mr Smith:C1\n");
        fs::create_directories(share / "TARVO/TRANSACT/LOGFILES");
        fs::create_directories(share / "TARVO/RECORDS/ERRORS");
    }

    // One session on `pc`: both lessons completed, then the menu left.
    // Empty when all went as a student would see it, else what went wrong.
    std::string play(const Pc& pc, const std::string& id) {
        TmuxSession session({"sh", "-c", "cd \"$1\" && \"$0\"; echo \"exit status $?\"; sleep 60",
                             built_program("player"), pc.directory.string()});
        if (!session.started()) return "not started: " + session.error();
        auto wait = [&](const std::string& text) {
            if (session.wait_for_text(text, wait_limit())) return true;
            std::lock_guard<std::mutex> hold(report_lock);
            failures << pc.name << " " << id << ": no \"" << text << "\"\n"
                     << session.last_screen() << "\n";
            return false;
        };
        if (!wait("TARVO ID:")) return "sign-in";
        session.send_text(id);
        session.send_keys({"Enter"});
        if (!wait("Hello, Student " + id)) return "welcome";
        // The menu starts on the last lesson; Left goes to the one before.
        for (int l = static_cast<int>(std::size(lessons)) - 1; l >= 0; --l) {
            const Lesson& lesson = lessons[l];
            if (!wait(lesson.title)) return "menu";
            // A moment in the menu, so that the tools' runs fall between lessons too.
            std::this_thread::sleep_for(300ms);
            session.send_keys({"Enter"});
            for (int t = 0; t < lesson.tasks; ++t) {
                if (!wait("Word " + std::to_string(t + 1) + " of " + lesson.script + ":"))
                    return "task";
                session.send_text(answer(id, lesson, t));
                session.send_keys({"Enter"});
            }
            if (!wait("Press any key to receive score")) return "score";
            session.send_keys({"Space"});
            if (!wait("You have completed")) return "summary";
            session.send_keys({"Escape"});
            if (!wait("Tarvo directory for:")) return "back to the menu";
            if (l > 0) session.send_keys({"Left"});
        }
        session.send_keys({"Escape"});
        if (!wait("exit status 0")) return "exit";
        return "";
    }

    // A tool run in `directory`; its exit status, its output in `out`.
    static int run_tool(const fs::path& directory, const std::string& tool, std::string& out) {
        // The output stays off the share, where it would be one more file.
        fs::path output =
            fs::temp_directory_path() /
            ("tarvo-tool-" + std::to_string(::getpid()) + "-" +
             std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".out");
        std::string line = "cd '" + directory.string() + "' && '" + built_program(tool) + "'" +
                           (tool == "capupdate" ? " 3" : "") + " >'" + output.string() + "' 2>&1";
        int status = std::system(line.c_str());
        out = read_file(output);
        std::error_code ignored;
        fs::remove(output, ignored);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    struct ToolTally {
        int runs = 0;
        int merged = 0;  // runs that merged something
        int claims = 0;  // capture files capupdate took
        int failed = 0;  // runs that stopped with a message other than "nothing to do"
        std::string failures;
    };
    void tally_run(ToolTally& tally, const std::string& tool, int status, const std::string& out) {
        ++tally.runs;
        bool nothing = out.find("No capture files") != std::string::npos ||
                       out.find("up to date") != std::string::npos ||
                       out.find("No transaction files") != std::string::npos;
        if (status == 0) ++tally.merged;
        if (status != 0 && !nothing) {
            ++tally.failed;
            tally.failures += tool + " (" + std::to_string(status) + "): " + out + "\n";
        }
        if (tool == "capupdate") {
            std::istringstream lines(out);
            std::string line;
            while (std::getline(lines, line))
                tally.claims += line.rfind('\t', 0) == 0 && line.find(".CAP") != std::string::npos;
        }
    }

    // The night: both tools until nothing is left.
    void night(ToolTally& recupdate, ToolTally& capupdate) {
        std::string out;
        tally_run(recupdate, "recupdate", run_tool(share, "recupdate", out), out);
        for (int pass = 0; pass < 20; ++pass) {
            int status = run_tool(share, "capupdate", out);
            tally_run(capupdate, "capupdate", status, out);
            if (status != 0) break;
        }
    }

    struct Filed {
        Count lessons, answers;
        std::vector<std::string> left;  // files left in TARVO/TRANSACT
    };
    // What the records and the lesson capture files hold of these players'
    // lessons and answers.
    Filed count_filed(const std::vector<std::string>& players_ids) {
        // Every lesson line in the permanent records, every answer in the
        // lesson capture files: each under its own id, once.
        Filed filed;
        Count& lesson_count = filed.lessons;
        Count& answer_count = filed.answers;
        for (const std::string& id : players_ids) {
            for (const Lesson& lesson : lessons) {
                lesson_count.found["\\TARVO\\" + id + "\\" + lesson.script];
                for (int t = 0; t < lesson.tasks; ++t)
                    answer_count.found[id + ":" + answer(id, lesson, t)];
            }
        }
        for (const auto& entry : fs::directory_iterator(share / "TARVO/RECORDS")) {
            if (!entry.is_regular_file()) continue;
            std::string owner = entry.path().filename().string();
            for (const std::string& line : lines_of(entry.path())) {
                std::string lesson_path = line.substr(0, line.find(':'));
                int entries = 0;
                for (char c : line) entries += c == ',';
                auto expected = lesson_count.found.find(lesson_path);
                if (expected != lesson_count.found.end() &&
                    lesson_path.find("\\" + owner + "\\") != std::string::npos) {
                    expected->second += entries;
                } else {
                    lesson_count.elsewhere += entries;
                    lesson_count.strays += owner + ": " + line + "\n";
                }
            }
        }
        for (const auto& entry : fs::recursive_directory_iterator(share / "TARVO/CAPTURE")) {
            if (!entry.is_regular_file()) continue;
            for (const std::string& line : lines_of(entry.path())) {
                if (line[0] == '#') continue;
                std::string id_and_answer = line.substr(2);  // "<sign>:" off
                auto expected = answer_count.found.find(id_and_answer);
                if (expected != answer_count.found.end()) {
                    ++expected->second;
                } else {
                    ++answer_count.elsewhere;
                    answer_count.strays += entry.path().filename().string() + ": " + line + "\n";
                }
            }
        }
        std::vector<std::string>& left = filed.left;
        for (const auto& entry : fs::directory_iterator(share / "TARVO/TRANSACT")) {
            if (entry.is_regular_file() && entry.path().extension() != "") {
                left.push_back(entry.path().filename().string());
            }
        }
        return filed;
    }

    fs::path share;
    std::vector<Pc> pcs;
    std::vector<std::string> ids;
    std::vector<std::size_t> player_pc;
    std::mutex report_lock;
    std::ostringstream failures;
};

TEST_F(FileServerDay, EveryLessonAndAnswerIsFiledUnderItsOwnStudentExactlyOnce) {
    std::atomic<bool> day_over{false};
    ToolTally recupdate, capupdate;
    // The nightly tools looping on the server's own directory, and once from a mount.
    std::thread tools([&] {
        std::string out;
        for (int round = 0; !day_over; ++round) {
            const fs::path& where = round == 2 ? pcs[1].directory : share;
            tally_run(recupdate, "recupdate", run_tool(where, "recupdate", out), out);
            tally_run(capupdate, "capupdate", run_tool(where, "capupdate", out), out);
            std::this_thread::sleep_for(100ms);  // a pause, so that the players get on too
        }
    });
    std::vector<std::string> outcomes(ids.size());
    std::vector<std::thread> players;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        players.emplace_back([&, i] { outcomes[i] = play(pcs[player_pc[i]], ids[i]); });
    }
    for (std::thread& player : players) player.join();
    day_over = true;
    tools.join();
    ToolTally during_recupdate = recupdate, during_capupdate = capupdate;
    night(recupdate, capupdate);

    Filed filed = count_filed(ids);
    Count& lesson_count = filed.lessons;
    Count& answer_count = filed.answers;
    std::vector<std::string>& left = filed.left;

    std::ostringstream table;
    table << "PCs:";
    for (const Pc& pc : pcs) table << " " << pc.name << " (" << pc.kind << ")";
    table << "\n";
    table << "            expected  own  missing  doubled  under another id\n";
    auto row = [&](const char* what, const Count& c) {
        table << what << "  " << c.expected() << "  " << c.own() << "  " << c.missing() << "  "
              << c.doubled() << "  " << c.elsewhere << "\n";
    };
    row("lessons", lesson_count);
    row("answers", answer_count);
    table << "during the writing: recupdate " << during_recupdate.runs << " runs ("
          << during_recupdate.merged << " merged), capupdate 3 " << during_capupdate.runs
          << " runs (" << during_capupdate.merged << " merged, " << during_capupdate.claims
          << " capture files claimed)\n";
    table << "files left in TARVO/TRANSACT:";
    for (const std::string& name : left) table << " " << name;
    table << "\n" << lesson_count.not_once() << answer_count.not_once();
    // What a file left behind holds says which session it was and how far it got.
    for (const std::string& name : left) {
        table << "--- " << name << "\n" << read_file(share / "TARVO/TRANSACT" / name);
    }
    std::cout << table.str();
    if (const char* report = std::getenv("TARVO_DAY_REPORT")) {
        std::ofstream(report, std::ios::app) << table.str();
    }

    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(outcomes[i], "") << ids[i] << " on " << pcs[player_pc[i]].name;
    }
    EXPECT_EQ(failures.str(), "");
    EXPECT_EQ(recupdate.failed + capupdate.failed, 0) << recupdate.failures << capupdate.failures;
    EXPECT_EQ(lesson_count.own(), lesson_count.expected()) << table.str();
    EXPECT_EQ(lesson_count.elsewhere, 0) << table.str();
    EXPECT_EQ(answer_count.own(), answer_count.expected()) << table.str();
    EXPECT_EQ(answer_count.elsewhere, 0) << table.str();
    EXPECT_TRUE(left.empty()) << table.str();
}

// One player after another, one on each PC, without the tools: what the
// file servers themselves must give (names reached one way, appends through
// every client) before any two sessions meet.
TEST_F(FileServerDay, OnePlayerAfterAnotherOnEachPcRecordsEverything) {
    std::vector<std::string> played;
    for (std::size_t i = 0; i < ids.size(); i += players_per_pc()) {
        EXPECT_EQ(play(pcs[player_pc[i]], ids[i]), "")
            << ids[i] << " on " << pcs[player_pc[i]].name;
        played.push_back(ids[i]);
    }
    ToolTally recupdate, capupdate;
    night(recupdate, capupdate);
    Filed filed = count_filed(played);
    EXPECT_EQ(failures.str(), "");
    EXPECT_EQ(recupdate.failed + capupdate.failed, 0) << recupdate.failures << capupdate.failures;
    EXPECT_EQ(filed.lessons.own(), filed.lessons.expected()) << filed.lessons.not_once();
    EXPECT_EQ(filed.lessons.elsewhere, 0) << filed.lessons.not_once();
    EXPECT_EQ(filed.answers.own(), filed.answers.expected()) << filed.answers.not_once();
    EXPECT_EQ(filed.answers.elsewhere, 0) << filed.answers.not_once();
    EXPECT_TRUE(filed.left.empty());
}

}  // namespace
}  // namespace tarvo::testing
