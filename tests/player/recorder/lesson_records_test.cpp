// Whole lessons of a signed-in session handed to the recorder at their end:
// completed, finished without success, left early, in both editions.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/machine/clock.h"
#include "common/machine/keyboard.h"
#include "common/machine/report.h"
#include "lesson/edition.h"
#include "lesson/panic.h"
#include "player/base/session.h"
#include "player/recorder/capture_list.h"
#include "player/recorder/session_record.h"
#include "player/session/session.h"
#include "tests/harness/lesson_fixture.h"
#include "tools/capupdate/capupdate.h"
#include "tools/recupdate/recupdate.h"

namespace tarvo::testing {
namespace {

using namespace player;
namespace keys = machine::keys;
using Messages = std::vector<std::string>;

// Two scored tasks; no praise and no D window, so the only pop-up is the summary.
constexpr std::string_view two_tasks = "@ <NOD> <NOPR>\n#1\n? Say yes\n+ yes\n#2\n? Say no\n+ no\n";

// Each test queues its keystrokes first and then runs the lesson, which plays to its end before
// run() returns. Panics and reported failures both land in messages, so an empty list means that
// neither was raised.
class LessonRecordsTest : public LessonFixture {
protected:
    void SetUp() override {
        LessonFixture::SetUp();
        auto keep = [this](std::string_view message) { messages.emplace_back(message); };
        set_panic_observer(keep);
        machine::set_failure_reporter(keep);
        make_directory("TARVO/TRANSACT/LOGFILES");
        machine_.clock->set_calendar(0);
        // With the calendar set to 0, calendar_time() shows what the clock contributes by itself;
        // subtracting that makes it read 0x12345678. In decimal this is 305419896, the second line
        // of the .REC files, and its last four hex digits end the name AB5678.
        machine_.clock->set_calendar(0x12345678 - machine::calendar_time());
    }
    void TearDown() override {
        // Both callbacks hold this fixture's address, so they must be gone before the fixture is
        // destroyed.
        set_panic_observer({});
        machine::set_failure_reporter({});
        LessonFixture::TearDown();
    }

    // The session as the sign-in leaves it, for student AB.
    void sign_in(bool log_answers) {
        session.single_lesson_mode = false;
        session.student_id = "AB";
        session.log_answers = log_answers;
        session.current_drive = "O:";
        session.current_directory = "\\TARVO\\C1";
        session.recording_on = open_session_record(session);
        // A failed ASSERT leaves just this function, not the test that called it. Callers
        // therefore wrap sign_in in ASSERT_NO_FATAL_FAILURE, or they would play on without an open
        // record.
        ASSERT_TRUE(session.recording_on);
    }
    // The menu's choice of \TARVO\C1\<name>, run.
    int run(std::string_view name, std::string_view script) {
        write_dos_text("TARVO/C1/" + std::string(name) + ".LSN", script);
        session.selected_lesson = {"\\TARVO\\C1", std::string(name)};
        session.current_lesson = std::string(name);
        return run_lesson(session, name);
    }
    // Read this straight after run(): the tests compare it with the time stamped on the lesson's
    // line, so the clock must not have moved on to another second in between.
    static std::string now() { return std::to_string(machine::calendar_time()); }
    std::string transact(std::string_view name) const {
        return read_file("TARVO/TRANSACT/" + std::string(name));
    }

    Messages messages;
};

TEST_F(LessonRecordsTest, ALessonWhoseScriptLogsAnswersIsRecordedWhole) {
    struct Case {
        Edition edition;
        const char* lesson_line;  // the whole part of the weighted score; the plain count
    };
    for (Case c : {Case{Edition::general, ":\\TARVO\\C1\\VERBS:1/2\r\n"},
                   Case{Edition::russian, ":\\TARVO\\C1\\VERBS:2/2\r\n"}}) {
        SCOPED_TRACE(c.edition == Edition::russian ? "Russian" : "general");
        // Each edition must start from an empty folder and a reset recorder. A leftover AB5678.REC
        // would occupy the expected name, and the first pass's line would still be in AB.LOG.
        std::filesystem::remove_all(host_path("TARVO/TRANSACT"));
        make_directory("TARVO/TRANSACT/LOGFILES");
        reset_recorder();
        set_current_edition(c.edition);
        ASSERT_NO_FATAL_FAILURE(sign_in(false));

        // "x" misses task 1, so "yes" is its second attempt and earns 0.5, while "no" earns 1. The
        // general edition cuts 1.5 to 1/2; the Russian one counts both tasks, 2/2.
        answer("x");
        answer("yes");
        answer("no");
        type_keys({keys::space, keys::escape});
        // Right at the second and the first attempt: 1.5 of 2, 75 %.
        EXPECT_EQ(run("VERBS", "LOG\n" + std::string(two_tasks)), 1);
        std::string at = now();

        EXPECT_EQ(transact("AB5678.REC"), "AB\r\n305419896\r\n" + at + c.lesson_line);
        EXPECT_EQ(read_file("TARVO/TRANSACT/LOGFILES/AB.LOG"), "\\TARVO\\C1\\VERBS\r\n");
        // The sign-in left answer logging off, so these lines exist because of the script's LOG.
        // Each holds the task, the sign and the response.
        EXPECT_EQ(transact("AB5678.CAP"), "AB\r\n" + at +
                                              ":\\TARVO\\C1\\VERBS\r\n"
                                              "1:-:x\r\n"
                                              "1:+:yes\r\n"
                                              "2:+:no\r\n");
        EXPECT_TRUE(lesson_completed({"\\TARVO\\C1", "VERBS"}));
        EXPECT_FALSE(session.log_answers) << "the script's LOG lasts one lesson";
        EXPECT_EQ(messages, Messages{});
    }
}

// The batch tools read what the recorder wrote.
TEST_F(LessonRecordsTest, TheRecordsUpdateAndCaptureUpdateMergeTheDay) {
    ASSERT_NO_FATAL_FAILURE(sign_in(true));
    answer("x");
    answer("yes");
    answer("no");
    type_keys({keys::space, keys::escape});
    EXPECT_EQ(run("VERBS", two_tasks), 1);
    std::string at = now();
    answer("no");
    type_keys({keys::escape, key_for_character('y')});
    EXPECT_EQ(run("NOUNS", two_tasks), 0);  // left early: score 0, never merged
    // Closing adds the logout time. recupdate notes a session file without one in ERROR.LOG, so
    // the day is closed before the tools run.
    close_session_record();
    ASSERT_EQ(messages, Messages{});

    write_dos_text("TARVO/TRANSACT/ROLL", "AB:Ann Berg:C1:K1\n");
    make_directory("TARVO/RECORDS/ERRORS");
    make_directory("TARVO/CAPTURE/C1");
    std::ostringstream out, err;
    EXPECT_EQ(tools::run_recupdate({}, out, err), 0) << err.str();
    EXPECT_EQ(tools::run_capupdate({}, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // The transaction line runs time, path, score; the permanent record puts the path first,
    // followed by time and score. NOUNS is missing because of its score of 0.
    EXPECT_EQ(read_file("TARVO/RECORDS/AB"), "\\TARVO\\C1\\VERBS:" + at + ",1/2\r\n");
    // Responses are regrouped by task: "1:-:x" from AB's capture file becomes "-:AB:x" under "#1".
    // The abandoned NOUNS still delivers its response, although its score is dropped.
    EXPECT_EQ(read_file("TARVO/CAPTURE/C1/VERBS"), "#1\r\n-:AB:x\r\n+:AB:yes\r\n#2\r\n+:AB:no\r\n");
    EXPECT_EQ(read_file("TARVO/CAPTURE/C1/NOUNS"), "#1\r\n-:AB:no\r\n");
}

TEST_F(LessonRecordsTest, ALessonLeftEarlyIsRecordedWithScoreZeroAndItsResponses) {
    ASSERT_NO_FATAL_FAILURE(sign_in(true));  // LOG on the roll book line
    answer("x");
    answer("yes");
    type_keys({keys::escape, key_for_character('y')});
    EXPECT_EQ(run("NOUNS", two_tasks), 0);
    std::string at = now();

    // The total is 1, not the script's 2: the student left at task 2 without answering it.
    EXPECT_EQ(transact("AB5678.REC"), "AB\r\n305419896\r\n" + at + ":\\TARVO\\C1\\NOUNS:0/1\r\n");
    EXPECT_EQ(read_file("TARVO/TRANSACT/LOGFILES/AB.LOG"), "");
    EXPECT_EQ(transact("AB5678.CAP"), "AB\r\n" + at +
                                          ":\\TARVO\\C1\\NOUNS\r\n"
                                          "1:-:x\r\n"
                                          "1:+:yes\r\n");
    EXPECT_FALSE(lesson_completed({"\\TARVO\\C1", "NOUNS"}));
    // Logging switched on at sign-in outlasts the lesson, unlike logging switched on by a script's
    // LOG.
    EXPECT_TRUE(session.log_answers);
    EXPECT_EQ(messages, Messages{});
}

TEST_F(LessonRecordsTest, ALessonFinishedWithoutSuccessIsNotLogged) {
    ASSERT_NO_FATAL_FAILURE(sign_in(false));
    answer("x");
    type_keys({keys::function_key(6)});  // give up
    answer("no");
    type_keys({keys::space, keys::escape});
    // Task 1 is given up and task 2 is right at once: 1 of 2, or 50 %, which is no success.
    EXPECT_EQ(run("VERBS", two_tasks), 0);
    std::string at = now();

    // The general edition writes the same 1/2 for a successful 1.5, so this line alone does not
    // tell whether the lesson was passed; AB.LOG does.
    EXPECT_EQ(transact("AB5678.REC"), "AB\r\n305419896\r\n" + at + ":\\TARVO\\C1\\VERBS:1/2\r\n");
    EXPECT_EQ(read_file("TARVO/TRANSACT/LOGFILES/AB.LOG"), "");
    EXPECT_FALSE(std::filesystem::exists(host_path("TARVO/TRANSACT/AB5678.CAP")));
    EXPECT_FALSE(lesson_completed({"\\TARVO\\C1", "VERBS"}));
}

TEST_F(LessonRecordsTest, SingleLessonModeRecordsNothing) {
    // Logging is on but sign_in is not called, so no session record is opened. The flag alone must
    // not lead to any capture.
    session.log_answers = true;
    answer("yes");
    answer("no");
    type_keys({keys::space, keys::escape});
    EXPECT_EQ(play(two_tasks), 1);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(host_path("TARVO"))) {
        names.push_back(entry.path().filename().string());
    }
    // These are the two folders SetUp made, the parent listed before its child. Any file or folder
    // added by the lesson would lengthen the list.
    EXPECT_EQ(names, (std::vector<std::string>{"TRANSACT", "LOGFILES"}));
    // The list in memory must be empty too, not just the disk.
    EXPECT_EQ(first_captured_answer(), nullptr);
}

}  // namespace
}  // namespace tarvo::testing
