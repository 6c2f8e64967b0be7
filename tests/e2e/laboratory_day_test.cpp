// A whole laboratory day with the real binaries: students sign in to the
// player in a real terminal (tmux), complete one lesson and leave another
// early, leave the menu; then the batch tools run over the same tree.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/temp_lab.h"
#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// Runs the player and the batch tools as separate processes over a small lab tree and compares the
// files they leave with exact expected text. The fixture seeds roll, classes and lessons anew for
// each test, and a terminal session then signs a student in. The records are read only after the
// exit line has appeared, because the player writes its logout line at the very end. File names
// and times change from run to run, so only_file finds a record by its extension and with_times
// accepts a time between start_time and the moment of comparison.
class LaboratoryDay : public ::testing::Test {
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so no test starts a player
    // without its lab directory.
    void SetUp() override {
        ASSERT_TRUE(lab.made());
        lab.make_directories({"TARVO/TRANSACT/LOGFILES", "TARVO/RECORDS/ERRORS",
                              "TARVO/CAPTURE/LAB1", "TARVO/CAPTURE/RUSSIAN", "TARVO/LAB1",
                              "TARVO/RUSSIAN"});
        // Only Anna's line ends in LOG, and that decides whether a .CAP file is expected: the
        // tests find one for Anna and none for Olga. The third field is the directory whose
        // lessons the student's menu shows.
        lab.write_dos_text("TARVO/TRANSACT/ROLL",
                           "ANNA:Anna Berg:LAB1:C1:LOG\nBEN:Ben Hall:LAB1:C1\n"
                           "OLGA:Olga Ivanova:RUSSIAN:R1\n");
        lab.write_dos_text("TARVO/TRANSACT/CLASSES",
                           "Lab one:Mr Smith:C1\nRussian:Ms Petrova:R1\n");
        // The names after # come back in the captured answers (go:+:went), and the three tasks are
        // the 3/3 in the records. A change here must be followed in every expected text below.
        lab.write_dos_text(
            "TARVO/LAB1/VERBS.LSN",
            "C  Irregular verbs\n@ <NOD> <NOPR>\n#go\n? The past tense of go:\n+ went\n"
            "#see\n? The past tense of see:\n+ saw\n#take\n? The past tense of take:\n+ took\n");
        // Two tasks are needed here, so that a student can answer one and leave while the other is
        // still open.
        lab.write_dos_text("TARVO/LAB1/COLOURS.LSN",
                           "C  Colours in French\n@ <NOD> <NOPR>\n#red\n? The French for red:\n"
                           "+ rouge\n#blue\n? The French for blue:\n+ bleu\n");
        lab.write_dos_text("TARVO/RUSSIAN/PRIVET.LSN",
                           "C  Greetings\n@ <NOD> <NOPR>\n#hello\n? The Russian for hello:\n"
                           "+ privet\n");
        // Taken before any player starts, as the lower bound for every recorded time. Both this
        // clock and the records count whole seconds, so a record from the same second is still
        // accepted.
        start_time = std::time(nullptr);
    }

    std::string read(const fs::path& path) const { return lab.read(path); }
    // The one file of `directory` with `extension`, or an empty path.
    fs::path only_file(const std::string& directory, const std::string& extension) const {
        fs::path found;
        int count = 0;
        // The iterator does not descend, so files inside LOGFILES are not counted when TRANSACT is
        // searched.
        for (const auto& entry : fs::directory_iterator(lab / directory)) {
            if (entry.path().extension() == extension) {
                found = entry.path();
                ++count;
            }
        }
        // Several matches give the same empty path as none. A test that asserts a non-empty path
        // therefore also proves that the session left exactly one such file.
        return count == 1 ? found : fs::path();
    }

    // The program started in the lab directory, which is drive O:.
    std::vector<std::string> command(const std::string& program) const {
        return lab.command(built_program(program));
    }
    // A batch tool run in the lab directory with `input` on its standard input.
    int run_tool(const std::string& tool_and_arguments, const std::string& input = "") const {
        // The input is the format string of printf inside single quotes: backslash escapes are
        // expanded there, and it must hold no single quote and no percent sign. The pipeline's
        // status is that of the tool, its last command. Each run overwrites tool.out and tool.err,
        // so the error text has to be read before the next tool runs.
        return lab.run("printf '" + input + "' | '" + TARVO_BIN_DIR + "'/" + tool_and_arguments +
                       " >tool.out 2>tool.err");
    }

    // `actual` equals `expected` where every "{T}" stands for a time of this
    // test (seconds since 1970).
    ::testing::AssertionResult with_times(const std::string& actual,
                                          const std::string& expected) const {
        // The upper bound is the moment of this call, so the comparison has to follow the writing
        // of the file.
        std::time_t end_time = std::time(nullptr);
        std::size_t a = 0;
        std::size_t e = 0;
        // Walks both texts in step, with a in the actual and e in the expected one. For expected
        // "{T},3/3" and actual "1700000000,3/3" the first round moves a to 10 and e to 3, and the
        // rest is matched byte by byte. Each time is checked against the test's bounds alone, not
        // against the other times.
        while (e < expected.size()) {
            if (expected.compare(e, 3, "{T}") == 0) {
                std::size_t digits = a;
                // Takes the longest run of digits, so an expected text must not put a digit
                // directly after {T}.
                while (digits < actual.size() &&
                       std::isdigit(static_cast<unsigned char>(actual[digits])))
                    ++digits;
                // Leaving the loop here keeps e short of the end, which the check after the loop
                // turns into a failure at this byte.
                if (digits == a) break;
                long long time = std::stoll(actual.substr(a, digits - a));
                if (time < start_time || time > end_time) {
                    return ::testing::AssertionFailure() << "time " << time << " outside the test\n"
                                                         << actual;
                }
                a = digits;
                e += 3;
                continue;
            }
            if (a >= actual.size() || actual[a] != expected[e]) break;
            ++a;
            ++e;
        }
        // Both texts must be used up: a surplus line at the end of the actual file fails just as a
        // missing one does.
        if (a == actual.size() && e == expected.size()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "differs at byte " << a << ":\n"
                                             << actual << "\nexpected:\n"
                                             << expected;
    }

    // Waits for the question first, so that the text is not typed into the task before it. The
    // return type must stay void because ASSERT_TRUE returns from the function on failure; that
    // leaves this helper only, and the calling test goes on to its next step.
    static void answer(TmuxSession& session, const std::string& question, const std::string& text) {
        ASSERT_TRUE(session.wait_for_text(question)) << session.last_screen();
        session.send_text(text);
        session.send_keys({"Enter"});
    }

    // A member of the fixture, so it outlives the sessions, which are locals of the test bodies.
    TempLab lab;
    std::time_t start_time = 0;
};

// Follows one student's files through the day. The .REC file goes through recupdate into RECORDS
// and the .CAP file through capupdate into CAPTURE, so each update has to run before the checks
// and reports that follow it. The inner block ends the terminal session before any file is looked
// at.
TEST_F(LaboratoryDay, AStudentCompletesOneLessonLeavesAnotherAndTheToolsShowTheDay) {
    {
        TmuxSession session(command("player"));
        ASSERT_TRUE(session.started()) << session.error();
        ASSERT_TRUE(session.wait_for_text("TARVO ID:")) << session.last_screen();
        session.send_text("ANNA");
        session.send_keys({"Enter"});
        ASSERT_TRUE(session.wait_for_text("Hello, Anna Berg, and welcome to TARVO."))
            << session.last_screen();
        // Ctrl-C is an ordinary key once the student has signed in.
        session.send_keys({"C-c"});
        // COLOURS and VERBS; the menu starts on VERBS.
        ASSERT_TRUE(session.wait_for_text("Irregular verbs")) << session.last_screen();
        session.send_keys({"Enter"});
        answer(session, "The past tense of go:", "went");
        answer(session, "The past tense of see:", "saw");
        answer(session, "The past tense of take:", "took");
        ASSERT_TRUE(session.wait_for_text("Press any key to receive score"))
            << session.last_screen();
        session.send_keys({"Space"});
        ASSERT_TRUE(session.wait_for_text("You have completed")) << session.last_screen();
        session.send_keys({"Escape"});

        ASSERT_TRUE(session.wait_for_text("Tarvo directory for: O: \\TARVO\\LAB1"))
            << session.last_screen();
        // Sent only once the menu is back on the screen, otherwise the key would go to the score
        // summary. It moves the choice from VERBS to COLOURS.
        session.send_keys({"Left"});
        ASSERT_TRUE(session.wait_for_text("Colours in French")) << session.last_screen();
        session.send_keys({"Enter"});
        answer(session, "The French for red:", "rouge");
        // The next question on the screen shows that the answer rouge has been taken. Escape
        // before that could leave the lesson with nothing captured.
        ASSERT_TRUE(session.wait_for_text("The French for blue:")) << session.last_screen();
        session.send_keys({"Escape"});
        ASSERT_TRUE(session.wait_for_text("Really exit?")) << session.last_screen();
        session.send_text("y");
        ASSERT_TRUE(session.wait_for_text("Tarvo directory for:")) << session.last_screen();
        session.send_keys({"Escape"});
        ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
    }

    fs::path transaction = only_file("TARVO/TRANSACT", ".REC");
    ASSERT_FALSE(transaction.empty());
    EXPECT_EQ(transaction.filename().string().substr(0, 4), "ANNA");
    // The student's ID, the login time, one line for each lesson and the logout time. VERBS has
    // 3/3, while COLOURS, left after one right answer, is written as 0/1.
    EXPECT_TRUE(with_times(read(transaction),
                           "ANNA\r\n{T}\r\n"
                           "{T}:\\TARVO\\LAB1\\VERBS:3/3\r\n"
                           "{T}:\\TARVO\\LAB1\\COLOURS:0/1\r\n"
                           "{T}\r\n"));
    fs::path capture = only_file("TARVO/TRANSACT", ".CAP");
    ASSERT_FALSE(capture.empty());
    // One line for each answer, under the lesson it belongs to. The task blue was shown but not
    // answered, so it leaves no line.
    EXPECT_TRUE(with_times(read(capture),
                           "ANNA\r\n"
                           "{T}:\\TARVO\\LAB1\\VERBS\r\ngo:+:went\r\nsee:+:saw\r\ntake:+:took\r\n"
                           "{T}:\\TARVO\\LAB1\\COLOURS\r\nred:+:rouge\r\n"));
    // Only the completed lesson is listed here; COLOURS is absent although it was opened.
    EXPECT_EQ(read(lab / "TARVO/TRANSACT/LOGFILES/ANNA.LOG"), "\\TARVO\\LAB1\\VERBS\r\n");

    EXPECT_EQ(run_tool("recupdate"), 0) << read(lab / "tool.err");
    // The update removes the transaction file it has taken in.
    EXPECT_FALSE(fs::exists(transaction));
    // The lesson left early never reaches the permanent record.
    EXPECT_TRUE(with_times(read(lab / "TARVO/RECORDS/ANNA"), "\\TARVO\\LAB1\\VERBS:{T},3/3\r\n"));

    // Turns the answers round from one file per student to one file per lesson, grouped by task
    // with the student's ID on each line. COLOURS gets its file too, so the answers of a lesson
    // left early are kept here.
    EXPECT_EQ(run_tool("capupdate"), 0) << read(lab / "tool.err");
    EXPECT_EQ(read(lab / "TARVO/CAPTURE/LAB1/VERBS"),
              "#go\r\n+:ANNA:went\r\n#see\r\n+:ANNA:saw\r\n#take\r\n+:ANNA:took\r\n");
    EXPECT_EQ(read(lab / "TARVO/CAPTURE/LAB1/COLOURS"), "#red\r\n+:ANNA:rouge\r\n");

    EXPECT_EQ(run_tool("stureport /FILE REPORT.TXT"), 0) << read(lab / "tool.err");
    std::string report = read(lab / "REPORT.TXT");
    EXPECT_NE(report.find("ANNA - Anna Berg"), std::string::npos) << report;
    // The lesson name is set to the right: five blanks and VERBS fill ten columns, as do four
    // blanks and PRIVET in the Russian test.
    EXPECT_NE(report.find("     VERBS 3/ 3"), std::string::npos) << report;
    EXPECT_EQ(report.find("COLOURS"), std::string::npos) << report;

    // Each backslash is escaped twice, for C++ and for printf. The tool reads two lines from its
    // standard input: \TARVO\LAB1\VERBS.LSN and QTALLY.TXT.
    EXPECT_EQ(run_tool("qtally", "\\\\TARVO\\\\LAB1\\\\VERBS.LSN\\nQTALLY.TXT\\n"), 0);
    std::string tally = read(lab / "QTALLY.TXT");
    for (const char* answer : {"went", "saw", "took"}) {
        EXPECT_NE(tally.find(answer), std::string::npos) << answer << "\n" << tally;
    }
}

// Same path as Anna's day with the other player program. Olga's roll line names RUSSIAN, so her
// menu opens on the single lesson there.
TEST_F(LaboratoryDay, TheRussianEditionRecordsTheSameWay) {
    {
        TmuxSession session(command("rplayer"));
        ASSERT_TRUE(session.started()) << session.error();
        ASSERT_TRUE(session.wait_for_text("Russian TARVO - D, version 2.23"))
            << session.last_screen();
        session.send_text("OLGA");
        session.send_keys({"Enter"});
        ASSERT_TRUE(session.wait_for_text("Hello, Olga Ivanova, and welcome to TARVO."))
            << session.last_screen();
        ASSERT_TRUE(session.wait_for_text("Greetings")) << session.last_screen();
        session.send_keys({"Enter"});
        answer(session, "The Russian for hello:", "privet");
        ASSERT_TRUE(session.wait_for_text("Press any key to receive score"))
            << session.last_screen();
        session.send_keys({"Space"});
        ASSERT_TRUE(session.wait_for_text("You have completed")) << session.last_screen();
        session.send_keys({"Escape"});
        ASSERT_TRUE(session.wait_for_text("Tarvo directory for: O: \\TARVO\\RUSSIAN"))
            << session.last_screen();
        session.send_keys({"Escape"});
        ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
    }

    fs::path transaction = only_file("TARVO/TRANSACT", ".REC");
    ASSERT_FALSE(transaction.empty());
    EXPECT_TRUE(with_times(read(transaction),
                           "OLGA\r\n{T}\r\n{T}:\\TARVO\\RUSSIAN\\PRIVET:1/1\r\n{T}\r\n"));
    EXPECT_TRUE(only_file("TARVO/TRANSACT", ".CAP").empty());  // no LOG for Olga
    // The list of completed lessons is written without the LOG mark too; the mark matters for the
    // .CAP file only.
    EXPECT_EQ(read(lab / "TARVO/TRANSACT/LOGFILES/OLGA.LOG"), "\\TARVO\\RUSSIAN\\PRIVET\r\n");

    EXPECT_EQ(run_tool("recupdate"), 0) << read(lab / "tool.err");
    EXPECT_TRUE(
        with_times(read(lab / "TARVO/RECORDS/OLGA"), "\\TARVO\\RUSSIAN\\PRIVET:{T},1/1\r\n"));
    EXPECT_EQ(run_tool("stureport /FILE REPORT.TXT"), 0) << read(lab / "tool.err");
    std::string report = read(lab / "REPORT.TXT");
    EXPECT_NE(report.find("OLGA - Olga Ivanova"), std::string::npos) << report;
    EXPECT_NE(report.find("    PRIVET 1/ 1"), std::string::npos) << report;
}

TEST_F(LaboratoryDay, AnEmptyIdEndsThePlayerWithTheScreenRestoredAndNothingRecorded) {
    TmuxSession session(command("player"));
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.wait_for_text("TARVO ID:")) << session.last_screen();
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
    // tmux reports 1 while a program holds the alternate screen, so 0 shows that the player has
    // switched back to the normal one.
    EXPECT_EQ(session.format("#{alternate_on}"), "0");
    EXPECT_TRUE(only_file("TARVO/TRANSACT", ".REC").empty());
}

TEST_F(LaboratoryDay, AClosedTerminalEndsTheSessionWithItsLogoutAndTheTerminalRestored) {
    TmuxSession session(command("player"));
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.wait_for_text("TARVO ID:")) << session.last_screen();
    session.send_text("BEN");
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("Hello, Ben Hall")) << session.last_screen();
    pid_t player = session.shell_child();
    // kill treats 0 and negative numbers as whole groups of processes, so the number must be
    // checked before it is used.
    ASSERT_GT(player, 0);
    ASSERT_EQ(::kill(player, SIGTERM), 0);
    // The shell reports death by signal as 128 plus its number, and the player's status takes the
    // same form: SIGTERM is 15, which gives 143.
    ASSERT_TRUE(session.wait_for_text("exit status 143")) << session.last_screen();
    EXPECT_EQ(session.format("#{alternate_on}"), "0");

    fs::path transaction = only_file("TARVO/TRANSACT", ".REC");
    ASSERT_FALSE(transaction.empty());
    // Login and logout time with no lesson line between them, since Ben was still at the menu.
    EXPECT_TRUE(with_times(read(transaction), "BEN\r\n{T}\r\n{T}\r\n"));
}

// A signal keeps what Esc keeps: the lesson in progress is recorded as left
// early with the answers captured so far, a finished lesson waiting for its
// score is recorded with its result, and then the logout line is written,
// also when a second signal follows at once.
TEST_F(LaboratoryDay, ASignalRecordsTheLessonInProgressBeforeTheLogout) {
    // One round of the test: the signals to send, in order and without a pause, and the exact
    // files expected afterwards. The texts use {T} as with_times does.
    struct Case {
        const char* name;
        std::vector<int> signals;
        bool finish_the_lesson;  // signalled at "Press any key to receive score"
        const char* status;
        const char* transaction;
        const char* capture;
        // Empty where the lesson was not completed.
        const char* log;
    };
    // SIGHUP is 1, hence 129. When both signals are sent the status stays 143, that of SIGTERM,
    // which goes first.
    const Case cases[] = {
        {"SIGTERM in mid-lesson",
         {SIGTERM},
         false,
         "exit status 143",
         "ANNA\r\n{T}\r\n{T}:\\TARVO\\LAB1\\VERBS:0/1\r\n{T}\r\n",
         "ANNA\r\n{T}:\\TARVO\\LAB1\\VERBS\r\ngo:+:went\r\n",
         ""},
        {"SIGHUP in mid-lesson",
         {SIGHUP},
         false,
         "exit status 129",
         "ANNA\r\n{T}\r\n{T}:\\TARVO\\LAB1\\VERBS:0/1\r\n{T}\r\n",
         "ANNA\r\n{T}:\\TARVO\\LAB1\\VERBS\r\ngo:+:went\r\n",
         ""},
        {"SIGTERM and SIGHUP at once",
         {SIGTERM, SIGHUP},
         false,
         "exit status 143",
         "ANNA\r\n{T}\r\n{T}:\\TARVO\\LAB1\\VERBS:0/1\r\n{T}\r\n",
         "ANNA\r\n{T}:\\TARVO\\LAB1\\VERBS\r\ngo:+:went\r\n",
         ""},
        {"SIGTERM at the score prompt",
         {SIGTERM},
         true,
         "exit status 143",
         "ANNA\r\n{T}\r\n{T}:\\TARVO\\LAB1\\VERBS:3/3\r\n{T}\r\n",
         "ANNA\r\n{T}:\\TARVO\\LAB1\\VERBS\r\ngo:+:went\r\nsee:+:saw\r\ntake:+:took\r\n",
         "\\TARVO\\LAB1\\VERBS\r\n"},
    };
    // All rounds share one lab, so each has to clear the files of the round before it. A second
    // .REC file would make only_file return an empty path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* extension : {".REC", ".CAP"}) {
            for (const auto& entry : fs::directory_iterator(lab / "TARVO/TRANSACT")) {
                if (entry.path().extension() == extension) fs::remove(entry.path());
            }
        }
        // Removing a file that does not exist is no error, so the first round passes here as well.
        fs::remove(lab / "TARVO/TRANSACT/LOGFILES/ANNA.LOG");
        TmuxSession session(command("player"));
        ASSERT_TRUE(session.started()) << session.error();
        ASSERT_TRUE(session.wait_for_text("TARVO ID:")) << session.last_screen();
        session.send_text("ANNA");
        session.send_keys({"Enter"});
        ASSERT_TRUE(session.wait_for_text("Irregular verbs")) << session.last_screen();
        session.send_keys({"Enter"});
        answer(session, "The past tense of go:", "went");
        if (c.finish_the_lesson) {
            answer(session, "The past tense of see:", "saw");
            answer(session, "The past tense of take:", "took");
            ASSERT_TRUE(session.wait_for_text("Press any key to receive score"))
                << session.last_screen();
        } else {
            // With the second question on the screen the answer went has been taken, which the
            // expected capture relies on.
            ASSERT_TRUE(session.wait_for_text("The past tense of see:")) << session.last_screen();
        }
        pid_t player = session.shell_child();
        ASSERT_GT(player, 0);
        for (int signal_number : c.signals) ASSERT_EQ(::kill(player, signal_number), 0);
        ASSERT_TRUE(session.wait_for_text(c.status)) << session.last_screen();

        fs::path transaction = only_file("TARVO/TRANSACT", ".REC");
        ASSERT_FALSE(transaction.empty());
        EXPECT_TRUE(with_times(read(transaction), c.transaction));
        fs::path capture = only_file("TARVO/TRANSACT", ".CAP");
        ASSERT_FALSE(capture.empty());
        EXPECT_TRUE(with_times(read(capture), c.capture));
        EXPECT_EQ(read(lab / "TARVO/TRANSACT/LOGFILES/ANNA.LOG"), c.log);
    }
}

// The drive window makes another drive current; the records stay on the
// server drive the session started on.
TEST_F(LaboratoryDay, ALessonOnAnotherDriveIsRecordedOnTheServerDrive) {
    lab.make_directories({"OTHER"});
    lab.write_dos_text("OTHER/EXTRA.LSN",
                       "C  Extra practice\n@ <NOD> <NOPR>\n#one\n? One in French:\n+ un\n");
    // The extra argument makes the directory OTHER drive B: for this player, next to drive O:
    // where it starts.
    TmuxSession session(
        lab.command(built_program("player"), {"--drive", "B=" + (lab / "OTHER").string()}));
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.wait_for_text("TARVO ID:")) << session.last_screen();
    session.send_text("BEN");
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("Irregular verbs")) << session.last_screen();
    session.send_keys({"F1"});
    ASSERT_TRUE(session.wait_for_text("DRIVE SELECTION")) << session.last_screen();
    session.send_text("b");
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("Extra practice")) << session.last_screen();
    session.send_keys({"Enter"});
    answer(session, "One in French:", "un");
    ASSERT_TRUE(session.wait_for_text("Press any key to receive score")) << session.last_screen();
    session.send_keys({"Space"});
    ASSERT_TRUE(session.wait_for_text("You have completed")) << session.last_screen();
    session.send_keys({"Escape"});
    ASSERT_TRUE(session.wait_for_text("Tarvo directory for: B:")) << session.last_screen();
    session.send_keys({"Escape"});
    ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();

    fs::path transaction = only_file("TARVO/TRANSACT", ".REC");
    ASSERT_FALSE(transaction.empty());
    // The recorded path starts at the root of its drive and carries no drive letter, so the lesson
    // on B: appears as \EXTRA.
    EXPECT_TRUE(with_times(read(transaction), "BEN\r\n{T}\r\n{T}:\\EXTRA:1/1\r\n{T}\r\n"));
    EXPECT_EQ(read(lab / "TARVO/TRANSACT/LOGFILES/BEN.LOG"), "\\EXTRA\r\n");
    EXPECT_TRUE(only_file("OTHER", ".REC").empty());
}

}  // namespace
}  // namespace tarvo::testing
