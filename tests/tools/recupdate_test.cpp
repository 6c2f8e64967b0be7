// recupdate on a laboratory tree: merging, the insertion rule, the error log
// and the files that must not be trusted.
#include "tools/recupdate/recupdate.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/journal.h"
#include "tests/tools/tools_fixture.h"
#include "tools/recupdate/student_record_lines.h"

namespace tarvo::tools {
namespace {

namespace fs = std::filesystem;

// Everything a run prints before the list of transaction files. The updating() helper puts the
// names between this and `progress_end`.
constexpr std::string_view progress_start =
    "\nReading student ids and class assignments.\n"
    "Checking transaction files.\n"
    "Reading transaction files.\n"
    "Sorting transaction records.\n"
    "Updating student records - \n";
constexpr std::string_view progress_end =
    "Deleting temporary files.\n"
    "Recording errors.\n"
    "Records update completed!\n";
// The fake clock's calendar time when a tool asks.
constexpr std::string_view log_start =
    "\n\n\t\t\t***  TARVO ERROR LOG ***\n\nGenerated on:  Tue Nov 14 22:13:21 2023\n";

// Each test writes transaction files and perhaps an old record, runs the tool once or more, and
// then looks at the records, the errors directory, the log and the messages. A transaction file
// has the student id, the login time, one "time:lesson:score" line for each lesson, and the logout
// time. A record has one line for each lesson, with ":time,score" added for each result.
class RecupdateTest : public testing::ToolsFixture {
protected:
    // Every test starts with a roll book of three students, so an id such as ZZ is unknown. The
    // third id has twelve characters, more than the eight of a DOS file name.
    void SetUp() override {
        ToolsFixture::SetUp();
        write_dos_text("TARVO/TRANSACT/ROLL",
                       "AB:Ann Berg:CLASS1:C1\n"
                       "CD:Carl Dahl:CLASS1:C1:LOG\n"
                       "STUDENT12345:Long Id:CLASS1:C1\n");
    }

    testing::ToolRun run() {
        std::ostringstream out, err;
        int status = run_recupdate({}, out, err);
        return {status, out.str(), err.str()};
    }
    // As the night finds it: written hours ago (a file without its first
    // lines is left to its player for two hours by its time).
    void transaction(std::string_view name, std::string_view text) {
        write_dos_text("TARVO/TRANSACT/" + std::string(name), text);
        // The age is set after the write, since writing gives the file a fresh time.
        set_file_age("TARVO/TRANSACT/" + std::string(name), 3 * 60 * 60);
    }
    void record(std::string_view id, std::string_view text) {
        write_dos_text("TARVO/RECORDS/" + std::string(id), text);
    }
    std::string record(std::string_view id) const {
        return read_dos_text("TARVO/RECORDS/" + std::string(id));
    }
    std::string error_log() const { return read_dos_text("TARVO/RECORDS/ERRORS/ERROR.LOG"); }
    // The output of a whole successful run. A name is expected for each time a student's record is
    // started and not for each file: two merged files of AB show AB1.REC alone.
    std::string updating(std::initializer_list<std::string_view> files) const {
        std::string text(progress_start);
        for (std::string_view file : files) text += "\t" + std::string(file) + "\n";
        return text + std::string(progress_end);
    }
};

// The two results go into one line of the record, because they belong to the same lesson. The
// score "80/10" is stored after its time and a comma.
TEST_F(RecupdateTest, TwoFilesOfOneStudentAreMergedInDirectoryOrder) {
    transaction("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n");
    transaction("AB2.REC", "AB\n1700001000\n1700001100:\\TARVO\\C1\\L1:90/10\n1700001900\n");
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    // AB2.REC is not named, since it joins the update that AB1.REC began.
    EXPECT_EQ(result.out, updating({"AB1.REC"}));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(record("AB"), "\\TARVO\\C1\\L1:1700000100,80/10:1700001100,90/10\n");
    EXPECT_FALSE(exists("TARVO/TRANSACT/AB1.REC"));
    EXPECT_FALSE(exists("TARVO/TRANSACT/AB2.REC"));
    EXPECT_FALSE(exists("TARVO/RECORDS/AB.$$$"));
    // A run without errors still writes the heading of the log.
    EXPECT_EQ(error_log(), log_start);
}

// A run claims each transaction file whose session has not logged out
// (`.REC` to `.RCK`) before it merges it. Files a stopped run claimed are merged, reported and
// moved under their players' names; a player's file whose claimed name is still taken waits.
// The player names a session's file by its login time (the low 16 bits in
// hexadecimal): names wrap and change their digit count, so a later session
// may have the name that sorts first. The entries still go oldest first.
TEST_F(RecupdateTest, AStudentsFilesAreMergedInTheOrderOfTheirSessions) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> logins;  // in the order the sessions were
    };
    // In the first case the names are ABfff0 and AB10, in the second ABfff and AB1000: the later
    // session sorts first both times. In the third the names ABf000, AB7080 and ABf100 would put
    // the second session before the first.
    const Case cases[] = {
        {"the counter wraps", {0x6553fff0, 0x65540010}},
        {"one more digit", {0x65530fff, 0x65531000}},
        {"hours apart", {0x6553f000, 0x65547080, 0x6554f100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record of the case before must go, or its entries would stand in the expected line.
        fs::remove_all(host_path("TARVO/RECORDS/AB"));
        std::string expected = "\\TARVO\\C1\\L1";
        for (std::size_t i = 0; i < c.logins.size(); ++i) {
            std::int64_t login = c.logins[i];
            char name[16];
            std::snprintf(name, sizeof name, "AB%x.REC", static_cast<unsigned>(login & 0xffff));
            // The scores 80, 81 and 82 number the sessions, so a wrong order shows in the record.
            std::string lesson = std::to_string(login + 60) + ",8" + std::to_string(i) + "/10";
            transaction(name, "AB\n" + std::to_string(login) + "\n" + std::to_string(login + 60) +
                                  ":\\TARVO\\C1\\L1:8" + std::to_string(i) + "/10\n" +
                                  std::to_string(login + 120) + "\n");
            expected += ":" + lesson;
        }
        testing::ToolRun result = run();
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(record("AB"), expected + "\n");
    }
}

// Two files want the name AB1.REC here: the claimed AB1.RCK and a later session's own AB1.REC. The
// first run merges the claimed one and leaves the other where it is; the second run, with the
// claimed name free again, merges that one too.
TEST_F(RecupdateTest, FilesClaimedByAStoppedRunAreMergedUnderTheirPlayersNames) {
    std::string stopped = "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n";
    std::string no_class = "ZZ\n1700000000\n1700000600:\\TARVO\\C1\\L2:3/10\n1700000900\n";
    transaction("AB1.RCK", stopped);
    transaction("AB1.REC", "AB\n1700086400\n1700086500:\\TARVO\\C1\\L1:90/10\n1700086900\n");
    transaction("ZZ1.RCK", no_class);
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    // The claimed files are shown with .REC, the names their players gave them.
    EXPECT_EQ(result.out, updating({"AB1.REC", "ZZ1.REC"}));
    EXPECT_EQ(result.err, "");
    // The entry of the waiting file is absent, although that file is complete and logged out.
    EXPECT_EQ(record("AB"), "\\TARVO\\C1\\L1:1700000100,80/10\n");
    EXPECT_EQ(record("ZZ"), "\\TARVO\\C1\\L2:1700000600,3/10\n");
    EXPECT_EQ(error_log(),
              std::string(log_start) + "\nFile: ZZ1.REC - Student: ZZ\nNo class for student.\n");
    // The file left the claimed name behind on its way to the errors directory, and its text is
    // unchanged.
    EXPECT_EQ(read_dos_text("TARVO/RECORDS/ERRORS/ZZ1.REC"), no_class);
    for (const char* gone : {"TARVO/TRANSACT/AB1.RCK", "TARVO/TRANSACT/ZZ1.RCK"})
        EXPECT_FALSE(exists(gone)) << gone;

    // The waiting file must survive the first run, because its result is not in the record yet.
    EXPECT_TRUE(exists("TARVO/TRANSACT/AB1.REC"));
    EXPECT_EQ(run().status, 0);
    EXPECT_EQ(record("AB"), "\\TARVO\\C1\\L1:1700000100,80/10:1700086500,90/10\n");
    EXPECT_FALSE(exists("TARVO/TRANSACT/AB1.REC"));
}

// The files are written in neither the order of their names nor of their ids, and the output must
// come out sorted. The id is taken from the first line of a file, so STUD1.REC goes to the record
// STUDENT12345 under its full twelve characters.
TEST_F(RecupdateTest, StudentsAreSortedByIdAndEachGetsOwnRecord) {
    transaction("CD1.REC", "CD\n1700000000\n1700000100:\\TARVO\\C1\\L2:5/5\n1700000900\n");
    transaction("STUD1.REC",
                "STUDENT12345\n1700000000\n1700000100:\\TARVO\\C1\\L1:7/9\n1700000900\n");
    transaction("AB1.REC", "AB\n1700000000\n1700000200:\\TARVO\\C1\\L3:1/2\n1700000900\n");
    testing::ToolRun result = run();
    EXPECT_EQ(result.out, updating({"AB1.REC", "CD1.REC", "STUD1.REC"}));
    EXPECT_EQ(record("AB"), "\\TARVO\\C1\\L3:1700000200,1/2\n");
    EXPECT_EQ(record("CD"), "\\TARVO\\C1\\L2:1700000100,5/5\n");
    EXPECT_EQ(record("STUDENT12345"), "\\TARVO\\C1\\L1:1700000100,7/9\n");
    EXPECT_EQ(error_log(), log_start);
}

// One entry goes out and the new one comes in, each of 17 characters, so the line has 240
// characters again. Just one entry is dropped, even though the result is still longer than 236.
TEST_F(RecupdateTest, ALineLongerThan236CharactersLosesItsOldestEntry) {
    std::string line = "\\TARVO\\CLASS1\\LES01";
    // The lesson path has 19 characters and each of the 13 entries 17: 19 + 221 = 240.
    for (int i = 0; i < 13; ++i) line += ":16000000" + std::to_string(10 + i) + ",50/10";
    // Guards the premise of the test: if the line were not over 236, nothing would have to be
    // dropped.
    ASSERT_EQ(line.size(), 240u);
    record("AB", line + "\n");
    transaction("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\CLASS1\\LES01:80/10\n1700000900\n");
    run();
    // The cut starts at the second entry, 1600000011, so the first one is lost and the new result
    // stands at the end.
    std::string expected =
        "\\TARVO\\CLASS1\\LES01" + line.substr(line.find(":1600000011")) + ":1700000100,80/10\n";
    EXPECT_EQ(record("AB"), expected);
}

TEST_F(RecupdateTest, TheLineInsertedSecondGoesBeforeItsPrefixTwin) {
    struct Case {
        std::string_view old_record, merged, expected;
    };
    // L1 is the beginning of L10, and whichever of them is new goes before the one already there.
    // Paths that do not begin with one another go in alphabetical order, as B does between A and
    // C, or at the end when no later path stands in the record.
    const Case cases[] = {
        {"\\TARVO\\C1\\L1:1,50/10\n", "\\TARVO\\C1\\L10",
         "\\TARVO\\C1\\L10:1700000100,80/10\n\\TARVO\\C1\\L1:1,50/10\n"},
        {"\\TARVO\\C1\\L10:1,50/10\n", "\\TARVO\\C1\\L1",
         "\\TARVO\\C1\\L1:1700000100,80/10\n\\TARVO\\C1\\L10:1,50/10\n"},
        // The record's own line for L1 is used wherever it stands: no second L1 line.
        {"\\TARVO\\C1\\L10:1,50/10\n\\TARVO\\C1\\L1:2,60/10\n", "\\TARVO\\C1\\L1",
         "\\TARVO\\C1\\L10:1,50/10\n\\TARVO\\C1\\L1:2,60/10:1700000100,80/10\n"},
        {"\\TARVO\\A\\X:1,1/1\n\\TARVO\\C\\X:1,1/1\n", "\\TARVO\\B\\X",
         "\\TARVO\\A\\X:1,1/1\n\\TARVO\\B\\X:1700000100,80/10\n\\TARVO\\C\\X:1,1/1\n"},
        {"\\TARVO\\A\\X:1,1/1\n", "\\TARVO\\B\\X",
         "\\TARVO\\A\\X:1,1/1\n\\TARVO\\B\\X:1700000100,80/10\n"},
    };
    for (const Case& c : cases) {
        // Each case replaces the record left by the one before. The transaction file has to be
        // written again as well, because the run used it up.
        record("AB", c.old_record);
        transaction("AB1.REC",
                    "AB\n1700000000\n1700000100:" + std::string(c.merged) + ":80/10\n1700000900\n");
        run();
        EXPECT_EQ(record("AB"), c.expected) << c.old_record << " + " << c.merged;
    }
}

// The session wrote its last line more than two hours before the run (the
// fake clock's 1700000000): it ended without its logout line.
TEST_F(RecupdateTest, AMissingLogoutIsMergedReportedAndDeleted) {
    // The last line is 7300 seconds older than the clock's 1700000000, just over the limit of
    // 7200, so the session counts as ended.
    transaction("AB1.REC", "AB\n1699990000\n1699992700:\\TARVO\\C1\\L1:80/10\n");
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(record("AB"), "\\TARVO\\C1\\L1:1699992700,80/10\n");
    // The file is deleted like a complete one and not kept among the errors: its result is in the
    // record, and the log tells of the missing logout.
    EXPECT_FALSE(exists("TARVO/TRANSACT/AB1.REC"));
    EXPECT_FALSE(exists("TARVO/RECORDS/ERRORS/AB1.REC"));
    EXPECT_EQ(error_log(),
              std::string(log_start) +
                  "\nFile: AB1.REC - Student: AB\nLogout time not in transaction record.\n");
}

// A session without its logout line that wrote within the last two hours
// may still be writing: its file waits, unclaimed, for a later run. The
// fake clock reads 1700000000.
TEST_F(RecupdateTest, ASessionStillWritingWaitsForALaterRun) {
    struct Case {
        const char* name;
        const char* text;
        bool waits;
    };
    // The last time in the file decides. 1699999940 is 60 seconds ago and 1699996400 is 3600, so
    // both wait. 1699992800 is exactly 7200 seconds ago and does not. A logout line ends the
    // waiting however fresh it is. A file without a login line is judged by its own time, which
    // the helper has set three hours back.
    const Case cases[] = {
        {"logged in a minute ago", "AB\n1699999940\n", true},
        {"a lesson ended an hour ago", "AB\n1699990000\n1699996400:\\TARVO\\C1\\L1:80/10\n", true},
        {"silent for exactly two hours", "AB\n1699992800\n", false},
        {"logged out a minute ago",
         "AB\n1699999900\n1699999940:\\TARVO\\C1\\L1:80/10\n1699999950\n", false},
        {"no login line", "AB\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the file in either place: still waiting, or moved to the
        // errors.
        std::filesystem::remove_all(host_path("TARVO/TRANSACT/AB1.REC"));
        std::filesystem::remove_all(host_path("TARVO/RECORDS/ERRORS/AB1.REC"));
        transaction("AB1.REC", c.text);
        testing::ToolRun result = run();
        EXPECT_EQ(exists("TARVO/TRANSACT/AB1.REC"), c.waits);
        // Holds for both outcomes: a waiting file was not claimed, and a merged one has left its
        // claimed name.
        EXPECT_FALSE(exists("TARVO/TRANSACT/AB1.RCK"));
        if (c.waits) {
            // When the one file there is waits, the run ends as if there were no transaction files
            // at all.
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, "Tarvo database is up to date!\n");
        } else {
            EXPECT_EQ(result.status, 0) << result.err;
        }
    }
}

// An id that the roll book lacks does not cost the student the result: the record is written all
// the same, and the file is moved aside and not deleted.
TEST_F(RecupdateTest, AnUnknownIdIsMergedReportedAndMovedToTheErrors) {
    std::string text = "ZZ\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n";
    transaction("ZZ1.REC", text);
    run();
    EXPECT_EQ(record("ZZ"), "\\TARVO\\C1\\L1:1700000100,80/10\n");
    EXPECT_FALSE(exists("TARVO/TRANSACT/ZZ1.REC"));
    // The file is moved with its text intact, so it can be read beside the log entry.
    EXPECT_EQ(read_dos_text("TARVO/RECORDS/ERRORS/ZZ1.REC"), text);
    EXPECT_EQ(error_log(),
              std::string(log_start) + "\nFile: ZZ1.REC - Student: ZZ\nNo class for student.\n");
}

// A score of "0/12" adds neither an entry nor a line for its lesson. The file counts as handled
// and is deleted.
TEST_F(RecupdateTest, AnAbandonedLessonLeavesTheRecordUnchanged) {
    record("AB", "\\TARVO\\C1\\L1:1,50/10\n");
    transaction("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L2:0/12\n1700000900\n");
    run();
    EXPECT_EQ(record("AB"), "\\TARVO\\C1\\L1:1,50/10\n");
    EXPECT_FALSE(exists("TARVO/TRANSACT/AB1.REC"));
}

TEST_F(RecupdateTest, WithoutTransactionFilesTheDatabaseIsUpToDate) {
    make_directory("TARVO/TRANSACT/DIR.REC");  // a directory is no transaction file
    testing::ToolRun result = run();
    // Having nothing to do gives status 1, and the message goes to the error stream.
    EXPECT_EQ(result.status, 1);
    // The output stops after the check, so the later steps were not begun; the log does not exist
    // for the same reason.
    EXPECT_EQ(result.out,
              "\nReading student ids and class assignments.\nChecking transaction files.\n");
    EXPECT_EQ(result.err, "Tarvo database is up to date!\n");
    EXPECT_FALSE(exists("TARVO/RECORDS/ERRORS/ERROR.LOG"));
}

// The roll book is needed before any file is claimed or merged. Without it the run stops, which is
// unlike a student who is not in the book: that result is merged.
TEST_F(RecupdateTest, WithoutARollBookNothingIsTouched) {
    fs::remove(host_path("TARVO/TRANSACT/ROLL"));
    transaction("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n");
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Cannot open the roll file!\n");
    EXPECT_TRUE(exists("TARVO/TRANSACT/AB1.REC"));
    EXPECT_FALSE(exists("TARVO/RECORDS/AB"));
}

TEST_F(RecupdateTest, AnIdThatIsNoSingleFileNameTouchesNoRecord) {
    // The ids contain parent directories, a drive letter, a wildcard, a path separator and a
    // control character. "AB.$$$" is a possible file name, but it is the name of the temporary
    // record of student AB.
    const std::string_view ids[] = {"..\\..\\x", "..", ".", "O:AB", "A*", "A/B", "AB.$$$", "A\x01"};
    for (std::string_view id : ids) {
        std::string text =
            std::string(id) + "\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n";
        transaction("EV1.REC", text);
        testing::ToolRun result = run();
        // A refused id is an error of one file, not of the run, so the status stays 0.
        EXPECT_EQ(result.status, 0) << id;
        EXPECT_EQ(read_dos_text("TARVO/RECORDS/ERRORS/EV1.REC"), text) << id;
        EXPECT_FALSE(exists("TARVO/TRANSACT/EV1.REC")) << id;
        std::vector<std::string> records;
        // The directory listing proves more than a look for one name could: nothing except ERRORS
        // was made there, under whatever spelling.
        for (const auto& entry : fs::directory_iterator(host_path("TARVO/RECORDS"))) {
            records.push_back(entry.path().filename());
        }
        EXPECT_EQ(records, std::vector<std::string>{"ERRORS"}) << id;
        EXPECT_EQ(error_log(), std::string(log_start) +
                                   "\nFile: EV1.REC - Student: " + std::string(id) +
                                   "\nUser ID cannot name a student record file.\n")
            << id;
        // Both files must go before the next id. The moved file has the same name each time, and
        // the log would otherwise begin with the report of the last round.
        fs::remove(host_path("TARVO/RECORDS/ERRORS/EV1.REC"));
        fs::remove(host_path("TARVO/RECORDS/ERRORS/ERROR.LOG"));
    }
    // From \tarvo\records the id "..\..\x" would lead to the root of the laboratory, so a record
    // written there would show up at one of these places.
    EXPECT_FALSE(exists("X"));
    EXPECT_FALSE(exists("TARVO/X"));
}

// An entry that already stands in the lesson's line with the same time and score is not added
// again. This lets a run be repeated after it stopped between writing the record and deleting the
// file.
TEST_F(RecupdateTest, MergingAFileTwiceChangesNothing) {
    std::string text =
        "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000200:\\TARVO\\C1\\L2:70/"
        "10\n1700000900\n";
    transaction("AB1.REC", text);
    run();
    std::string merged = record("AB");
    EXPECT_EQ(merged, "\\TARVO\\C1\\L1:1700000100,80/10\n\\TARVO\\C1\\L2:1700000200,70/10\n");
    // As after a crash between replacing the record and deleting the file.
    transaction("AB1.REC", text);
    run();
    // The record must be the same to the byte, with no doubled entry and no second line for either
    // lesson.
    EXPECT_EQ(record("AB"), merged);
    // A later result of the same lesson is still added.
    transaction("AB2.REC", "AB\n1700001000\n1700001100:\\TARVO\\C1\\L1:80/10\n1700001900\n");
    run();
    EXPECT_EQ(
        record("AB"),
        "\\TARVO\\C1\\L1:1700000100,80/10:1700001100,80/10\n\\TARVO\\C1\\L2:1700000200,70/10\n");
}

// The type of the directory entry is looked at before its content. Neither entry is read, so the
// log gives an empty student, and both are moved aside as they are.
TEST_F(RecupdateTest, ThingsThatAreNotFilesAreNeverOpenedOrFollowed) {
    record("AB", "\\TARVO\\C1\\L1:1,50/10\n");
    // Opening a FIFO for reading waits until a writer comes, so a tool that opened this one would
    // hang.
    ASSERT_EQ(::mkfifo(host_path("TARVO/TRANSACT/FIFO.REC").c_str(), 0666), 0);
    // The link leads to the student's own record. If it were followed, the record would be read as
    // a transaction file or moved away.
    fs::create_symlink("../RECORDS/AB", host_path("TARVO/TRANSACT/LINK.REC"));
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(error_log(), std::string(log_start) +
                               "\nFile: FIFO.REC - Student: \nFile name inconsistency.\n"
                               "\nFile: LINK.REC - Student: \nFile name inconsistency.\n");
    // symlink_status looks at the entry itself and not at what it points to, which proves that the
    // link was moved and not its target.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(host_path("TARVO/RECORDS/ERRORS/FIFO.REC"))));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(host_path("TARVO/RECORDS/ERRORS/LINK.REC"))));
    EXPECT_EQ(record("AB"), "\\TARVO\\C1\\L1:1,50/10\n");
}

// The new record is written to AB.$$$ first and takes the place of AB at the end, so a failure to
// create it leaves the old record whole. As no result was saved, none of the student's files may
// be deleted: all three go to the errors directory.
TEST_F(RecupdateTest, AStudentWhoseRecordCannotBeWrittenKeepsAllTransactionFiles) {
    record("AB", "\\TARVO\\C1\\L1:1,50/10\n");
    make_directory("TARVO/RECORDS/AB.$$$");  // the temporary record cannot be created
    for (std::string_view name : {"AB1.REC", "AB2.REC", "AB3.REC"}) {
        transaction(name, "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n");
    }
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    // Each failure is told once on the error stream, not once for each of the three files.
    EXPECT_EQ(result.err,
              "update_database - \\tarvo\\records\\AB.$$$ file open error: Access denied\n"
              "delete_files - cannot access \\tarvo\\records\\AB: Access denied\n");
    EXPECT_EQ(record("AB"), "\\TARVO\\C1\\L1:1,50/10\n");
    for (std::string_view name : {"AB1.REC", "AB2.REC", "AB3.REC"}) {
        EXPECT_TRUE(exists("TARVO/RECORDS/ERRORS/" + std::string(name))) << name;
    }
    // The temporary record is created after the student's last file has been read, so that reason
    // stands under AB3.REC. The reason that the record could not be replaced is given for all
    // three.
    EXPECT_EQ(error_log(),
              std::string(log_start) +
                  "\nFile: AB1.REC - Student: AB\nCannot access the permanent student record.\n"
                  "\nFile: AB2.REC - Student: AB\nCannot access the permanent student record.\n"
                  "\nFile: AB3.REC - Student: AB\nCannot create temporary student record.\n"
                  "Cannot access the permanent student record.\n");
}

// The leftover AB.$$$ comes from some earlier run and holds other lines. Since this run could not
// read the old record, it wrote no temporary record of its own, and the leftover must not be taken
// for one.
TEST_F(RecupdateTest, AStaleTemporaryRecordNeverReplacesTheRecord) {
    write_dos_text("TARVO/RECORDS/AB.$$$", "\\TARVO\\STALE:1,1/1\n");
    make_directory("TARVO/RECORDS/AB");  // unreadable: the record is a directory
    transaction("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n");
    transaction("AB2.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L2:80/10\n1700000900\n");
    testing::ToolRun result = run();
    // Both names appear, because the record is tried anew for the second file after the first
    // attempt failed.
    EXPECT_EQ(result.out, updating({"AB1.REC", "AB2.REC"}));
    EXPECT_EQ(result.err, "delete_files - cannot access \\tarvo\\records\\AB: Access denied\n");
    EXPECT_TRUE(fs::is_directory(host_path("TARVO/RECORDS/AB")));
    // The leftover is neither used nor overwritten nor removed.
    EXPECT_EQ(read_dos_text("TARVO/RECORDS/AB.$$$"), "\\TARVO\\STALE:1,1/1\n");
    EXPECT_EQ(error_log(),
              std::string(log_start) +
                  "\nFile: AB1.REC - Student: AB\nCannot access student's permanent record.\n"
                  "Cannot access the permanent student record.\n"
                  "\nFile: AB2.REC - Student: AB\nCannot access student's permanent record.\n"
                  "Cannot access the permanent student record.\n");
}

TEST_F(RecupdateTest, WithoutTheRecordsDirectoryNothingIsLost) {
    // This takes the errors directory and the place of the log away as well.
    fs::remove_all(host_path("TARVO/RECORDS"));
    transaction("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n");
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    // With nowhere to write the record, to move the file or to open the log, each of the three
    // steps reports its own failure and the run goes on to the next.
    EXPECT_EQ(result.err,
              "delete_files - cannot access \\tarvo\\records\\AB: Path not found\n"
              "delete_files - cannot move \\tarvo\\transact\\AB1.REC to "
              "\\tarvo\\records\\errors\\AB1.REC: "
              "Path not found\n"
              "record_errors - cannot open error.log: Path not found\n");
    // The file is the one copy of the result that is left, so it has to stay where it was, under
    // its .REC name.
    EXPECT_TRUE(exists("TARVO/TRANSACT/AB1.REC"));
}

// Four kinds of damage in one run: an empty file, one that ends after the id, binary bytes, and a
// file with unreadable and very long lines among good ones.
TEST_F(RecupdateTest, BadTransactionFilesAreReportedAndNothingCrashes) {
    transaction("E1.REC", "");
    transaction("E2.REC", "AB\n");
    // The length 12 is given because the text starts with a zero byte, which would end it at once.
    // The literal is split after \x01 so that the 'b' of "binary" is not read as a further
    // hexadecimal digit.
    write_file("TARVO/TRANSACT/E3.REC", std::string("\x00\xff\x01"
                                                    "binary\n\x02\n",
                                                    12));
    transaction("E4.REC",
                "AB\nnot a time\nabc:\\TARVO\\C1\\L1:x/y\n17:\\TARVO\\C1\\L2:5/zz\n:::\n" +
                    std::string(10000, ':') + "\n1700000100:\\TARVO\\" + std::string(10000, 'L') +
                    ":3/4\n1700000900\n");
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    // "5/zz" becomes 5/0, since a number that cannot be read counts as 0. The other unreadable
    // lines leave no trace, and the lesson path of more than 10000 characters is carried whole.
    EXPECT_EQ(record("AB"),
              "\\TARVO\\C1\\L2:17,5/0\n\\TARVO\\" + std::string(10000, 'L') + ":1700000100,3/4\n");
    // The reports are sorted by student id and not by file name: the empty id of E1 comes first,
    // then the id that starts with a zero byte in E3, then AB in E2. E4 has no report, as its
    // lessons could be merged.
    EXPECT_EQ(error_log(),
              std::string(log_start) +
                  "\nFile: E1.REC - Student: \nUser ID not found in transaction record.\n"
                  "\nFile: E3.REC - Student: " +
                  std::string("\x00\xff\x01"
                              "binary",
                              9) +
                  "\nUser ID cannot name a student record file.\n"
                  "\nFile: E2.REC - Student: AB\nLogin time not in transaction record.\n");
    for (std::string_view name : {"E1.REC", "E2.REC", "E3.REC"}) {
        EXPECT_TRUE(exists("TARVO/RECORDS/ERRORS/" + std::string(name))) << name;
    }
    EXPECT_FALSE(exists("TARVO/TRANSACT/E4.REC"));
}

TEST_F(RecupdateTest, ARollBookLineWithAnEmptyFieldHasNoClass) {
    // The empty field is the student's name; the class is there. The line is still not accepted as
    // an assignment, so AB is treated like a student who is not in the roll book.
    write_dos_text("TARVO/TRANSACT/ROLL", "AB::CLASS1:C1\n");
    transaction("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n");
    run();
    EXPECT_EQ(error_log(),
              std::string(log_start) + "\nFile: AB1.REC - Student: AB\nNo class for student.\n");
    EXPECT_EQ(record("AB"), "\\TARVO\\C1\\L1:1700000100,80/10\n");
}

// The limit on long lines applies to a line as it is read from the old record. Entries added
// during the run are not counted against it: the 20 results make 12 + 20 * 15 = 312 characters,
// and none is dropped.
TEST_F(RecupdateTest, ALineGrowingPast255CharactersInOneRunIsCarriedWhole) {
    std::string expected = "\\TARVO\\C1\\L1";
    for (int i = 0; i < 20; ++i) {
        std::string time = std::to_string(1700000100 + i);
        char name[16];
        // The two digits keep the names in the order of the times. All sessions have the same
        // login time, so their names decide the order of merging.
        std::snprintf(name, sizeof name, "AB%02d.REC", i);
        transaction(name, "AB\n1700000000\n" + time + ":\\TARVO\\C1\\L1:9/9\n1700000900\n");
        expected += ":" + time + ",9/9";
    }
    run();
    // Makes sure that the line really passes 255 characters, which is what the test is about.
    ASSERT_GT(expected.size(), 255u);
    EXPECT_EQ(record("AB"), expected + "\n");
}

// Every file, by its path under TARVO, with its bytes; the error log's
// date line left out.
std::map<std::string, std::string> tree_of(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root / "TARVO")) {
        // Directories are skipped, so an empty one does not appear in the result.
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t date = bytes.find("Generated on:");
        // The date is cut out up to its line end, which stays. Two runs may ask the clock at
        // different moments, and their logs must still compare equal.
        if (date != std::string::npos) bytes.erase(date, bytes.find('\n', date) - date);
        files[fs::relative(item.path(), root).string()] = bytes;
    }
    return files;
}

// With room for a single entry in memory each file's entry goes through the
// work file, and the run is the one that holds them all in memory: the same
// records, error log, errors directory, messages, and no work file left.
TEST_F(RecupdateTest, EntriesThroughTheWorkFileGiveTheSameRun) {
    record("AB", "\\TARVO\\C1\\L1:1600000000,5/10\n");
    // Two sessions of one login time (in the order of their names), a file
    // a stopped run claimed, one without its logout from long ago, an id
    // missing from the roll book, an id that names no record file.
    transaction("AB2.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:2/10\n1700000900\n");
    // Written after AB2 although it sorts before it, so the order in the record can come from the
    // names alone.
    transaction("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:1/10\n1700000900\n");
    transaction("AB0.REC", "AB\n1690000000\n1690000100:\\TARVO\\C1\\L2:3/10\n1690000900\n");
    transaction("CD1.RCK", "CD\n1700000000\n1700000100:\\TARVO\\C1\\L1:4/10\n1700000900\n");
    transaction("CD2.REC", "CD\n1600000000\n1600000100:\\TARVO\\C1\\L3:5/10\n");
    transaction("ZZ1.REC", "ZZ\n1700000000\n1700000100:\\TARVO\\C1\\L1:6/10\n1700000900\n");
    transaction("BAD1.REC", "..\\AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:7/10\n1700000900\n");
    // The copy lies outside TARVO, so neither the tool nor tree_of sees it.
    fs::path kept = host_path("KEPT");
    fs::create_directories(kept);
    // The starting tree is saved before the first run, since a run uses up its transaction files.
    // Each file has a login line and is judged by the times in its lines, so new file times on the
    // copies do no harm.
    fs::copy(host_path("TARVO"), kept / "TARVO", fs::copy_options::recursive);

    std::ostringstream out, err;
    // The second argument is the number of entries that may be held in memory; with 1 the seven
    // files cannot fit.
    EXPECT_EQ(run_recupdate({}, 1, out, err), 0);
    // Taken before the tree is restored for the run that it is compared with.
    std::map<std::string, std::string> through_work_file = tree_of(host_path(""));
    fs::remove_all(host_path("TARVO"));
    fs::copy(kept / "TARVO", host_path("TARVO"), fs::copy_options::recursive);
    testing::ToolRun in_memory = run();

    EXPECT_EQ(out.str(), in_memory.out);
    EXPECT_EQ(err.str(), in_memory.err);
    EXPECT_EQ(through_work_file, tree_of(host_path("")));
    // AB0 has the oldest login, and its lesson L2 gets a line after L1. The two results of L1
    // share one time but differ in score, so both stay; AB1 comes before AB2 by name.
    EXPECT_EQ(record("AB"),
              "\\TARVO\\C1\\L1:1600000000,5/10:1700000100,1/10:1700000100,2/10\n"
              "\\TARVO\\C1\\L2:1690000100,3/10\n");
    EXPECT_EQ(record("CD"), "\\TARVO\\C1\\L1:1700000100,4/10\n\\TARVO\\C1\\L3:1600000100,5/10\n");
    EXPECT_EQ(through_work_file.count("TARVO/RECORDS/ERRORS/BAD1.REC"), 1u);
    EXPECT_EQ(through_work_file.count("TARVO/RECORDS/ERRORS/ZZ1.REC"), 1u);
    // Neither the sorted entries nor the ids may be left behind under their temporary names.
    EXPECT_EQ(through_work_file.count("TARVO/TRANSACT/RECUPDAT.SRT.$$$"), 0u);
    EXPECT_EQ(through_work_file.count("TARVO/TRANSACT/RECUPDAT.IDS.$$$"), 0u);
}

// An empty record and a record read from one empty line are the same thing. The first merge fills
// that empty line and does not add a line below it. The three numbers of an entry are its time and
// the two parts of the score, written "1,2/3".
TEST(StudentRecordLinesTest, AnEmptyRecordIsOneEmptyLine) {
    recupdate::StudentRecordLines record;
    EXPECT_EQ(record.dos_text(), "\r\n");
    record.add_read_line("");
    EXPECT_EQ(record.dos_text(), "\r\n");
    record.merge("\\A", {1, 2, 3});
    EXPECT_EQ(record.dos_text(), "\\A:1,2/3\r\n");
}

// A line that is a bare path still belongs to its lesson: the entry is appended to it, and no
// second line for \A is made.
TEST(StudentRecordLinesTest, ALineWithoutEntriesIsTheLessonsLine) {
    recupdate::StudentRecordLines record;
    record.add_read_line("\\A");
    record.merge("\\A", {1, 2, 3});
    EXPECT_EQ(record.dos_text(), "\\A:1,2/3\r\n");
}

// A transaction file that cannot be deleted stays and is read again each
// night: its lessons are in the record once, and the failure is told.
TEST_F(RecupdateTest, ATransactionFileThatCannotBeDeletedIsNeverCountedTwice) {
    transaction("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n");
    std::string stuck = host_path("TARVO/TRANSACT/AB1.REC");
    // Setting the mark may be refused, depending on the file system and the rights of the user.
    // The test is then skipped, since the deletion would succeed.
    if (!testing::set_immutable(stuck, true)) GTEST_SKIP() << "no immutable files here";
    for (int night = 1; night <= 3; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        std::string time = std::to_string(1700000000 + night * 86400);
        // Another student's file arrives each night, to show that the stuck file does not keep new
        // work from being merged and deleted.
        transaction("CD" + std::to_string(night) + ".REC",
                    "CD\n" + time + "\n" + time + ":\\TARVO\\C1\\L1:50/10\n" + time + "\n");
        testing::ToolRun result = run();
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err,
                  "delete_files - cannot delete \\tarvo\\transact\\AB1.REC: Access denied\n");
        // The stuck file is read each night, but its entry is already in the line with the same
        // time and score.
        EXPECT_EQ(record("AB"), "\\TARVO\\C1\\L1:1700000100,80/10\n");
        EXPECT_FALSE(exists("TARVO/TRANSACT/CD" + std::to_string(night) + ".REC"));
        // A deletion that fails is reported and not kept in the journal, so the next run starts
        // without steps to finish.
        EXPECT_FALSE(exists("TARVO/TRANSACT/RECUPDAT.JNL"));
    }
    EXPECT_EQ(record("CD"), "\\TARVO\\C1\\L1:1700086400,50/10:1700172800,50/10:1700259200,50/10\n");
    // The mark has to be taken off again, or the file could not be removed along with the rest of
    // the tree.
    testing::set_immutable(stuck, false);
}

}  // namespace
}  // namespace tarvo::tools

namespace tarvo::tools {
namespace {

// A run stopped after its journal was written: one transaction file already
// deleted, part of the report already in the log. The next run finishes the
// steps first: the report stands in the log once, a file of a journal name
// that holds other bytes than the ones read is kept, and only then the new
// files are merged.
TEST_F(RecupdateTest, AStoppedRunIsFinishedOnceBeforeTheNextRun) {
    // The texts are written with their DOS line ends by write_file, because the journal compares
    // fingerprints of the exact bytes.
    const std::string zz_text =
        "ZZ\r\n1700000000\r\n1700000100:\\TARVO\\C1\\L1:30/10\r\n1700000900\r\n";
    const std::string cd_text =
        "CD\r\n1700000000\r\n1700000100:\\TARVO\\C1\\L1:50/10\r\n1700000900\r\n";
    write_file("TARVO/TRANSACT/ZZ1.REC", zz_text);
    write_file("TARVO/TRANSACT/CD1.REC", cd_text);
    // The log as the stopped run left it: "old" and its line end, then the first part of the
    // report, broken off in the heading.
    write_file("TARVO/RECORDS/ERRORS/ERROR.LOG", "old\r\n\r\n\r\n\t\t\t***  TARVO");
    // "log 5" is the length of the log before the report, the five bytes of "old\r\n". Everything
    // after them is cut and the report lines are written anew, which is why the report cannot
    // stand twice. Each delete or move names a file and the fingerprint of the bytes that were
    // read, and END marks the journal as whole.
    write_file("TARVO/TRANSACT/RECUPDAT.JNL",
               "TARVO RECUPDATE JOURNAL\r\n"
               "log 5\r\n"
               "report \r\n"
               "report \r\n"
               "report \t\t\t***  TARVO ERROR LOG ***\r\n"
               "report \r\n"
               "report Generated on:  Mon Nov 13 00:00:00 2023\r\n"
               "report \r\n"
               "report File: ZZ1.REC - Student: ZZ\r\n"
               "report No class for student.\r\n"
               "delete " +
                   records::content_fingerprint("gone") +
                   " AB1.REC\r\n"
                   "move " +
                   records::content_fingerprint(zz_text) +
                   " ZZ1.REC\r\n"
                   "delete " +
                   records::content_fingerprint("other bytes") +
                   " CD1.REC\r\n"
                   "END\r\n");
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    // The finishing line comes before the usual progress. CD1.REC is then named as a new file of
    // the run that follows.
    EXPECT_EQ(result.out, "Finishing the update that stopped.\n" + updating({"CD1.REC"}));
    // AB1.REC is absent, which counts as already deleted and brings no message. CD1.REC has other
    // bytes than the fingerprint says, so it is kept and told.
    EXPECT_EQ(result.err,
              "delete_files - \\tarvo\\transact\\CD1.REC kept: not the file the update read\n");
    EXPECT_EQ(read_file("TARVO/RECORDS/ERRORS/ZZ1.REC"), zz_text);
    EXPECT_FALSE(exists("TARVO/TRANSACT/ZZ1.REC"));
    EXPECT_FALSE(exists("TARVO/TRANSACT/CD1.REC"));  // merged by the run that followed
    EXPECT_FALSE(exists("TARVO/TRANSACT/RECUPDAT.JNL"));
    EXPECT_EQ(record("CD"), "\\TARVO\\C1\\L1:1700000100,50/10\n");
    // The old line, the journal's report once and with its own date, and then the heading of the
    // new run, which had no errors to add.
    EXPECT_EQ(error_log(),
              "old\n"
              "\n\n\t\t\t***  TARVO ERROR LOG ***\n\nGenerated on:  Mon Nov 13 00:00:00 2023\n"
              "\nFile: ZZ1.REC - Student: ZZ\nNo class for student.\n" +
                  std::string(log_start));
}

TEST_F(RecupdateTest, AJournalThatIsNotWholeStopsTheRunAndTouchesNothing) {
    transaction("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n");
    // The END line is lacking, so the journal may have been cut off while it was written, and its
    // steps cannot be relied on to be complete.
    write_file("TARVO/TRANSACT/RECUPDAT.JNL", "TARVO RECUPDATE JOURNAL\r\ndelete 1-0 AB1.REC\r\n");
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 1);
    // The journal is looked at before anything else: not even the first progress line has been
    // printed.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "finish_update - cannot read \\tarvo\\transact\\RECUPDAT.JNL: Access denied\n");
    // AB1.REC is named in the journal and is also a good transaction file, yet it is neither
    // deleted nor merged.
    EXPECT_TRUE(exists("TARVO/TRANSACT/AB1.REC"));
    EXPECT_FALSE(exists("TARVO/RECORDS/AB"));
}

}  // namespace
}  // namespace tarvo::tools

namespace tarvo::tools {
namespace {

// An error log that cannot be written stops nothing: three nights in a row
// each night's files are merged once, the failure is reported each night,
// and no journal is left to hold the next night back. An empty transaction
// file among them goes to the errors directory.
TEST_F(RecupdateTest, AnErrorLogThatCannotBeWrittenNeverStallsLaterNights) {
    fs::remove(host_path("TARVO/RECORDS/ERRORS/ERROR.LOG"));
    make_directory("TARVO/RECORDS/ERRORS/ERROR.LOG");  // cannot be opened, even by root
    // An empty file has no login line, so its own time counts, and the helper has set that three
    // hours back.
    transaction("EMPTY1.REC", "");
    std::string expected = "\\TARVO\\C1\\L1";
    for (int night = 1; night <= 3; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        std::string time = std::to_string(1700000000 + night * 86400);
        // The student's session never logged out: it is reported in the log.
        transaction(
            "AB" + std::to_string(night) + ".REC",
            "AB\n" + time + "\n" + time + ":\\TARVO\\C1\\L1:" + std::to_string(night) + "/10\n");
        // Each night adds one entry with its own time and score, so a result merged twice or lost
        // would show in the line.
        expected += ":" + time + "," + std::to_string(night) + "/10";
        // The merge runs that night, hours after the session went silent.
        set_calendar_time(1700000000 + night * 86400 + 6 * 60 * 60);
        testing::ToolRun result = run();
        EXPECT_EQ(result.status, 0);
        // The same single message comes each night; the first failure leaves nothing behind that
        // would change the later runs.
        EXPECT_EQ(result.err, "record_errors - cannot open error.log: Access denied\n");
        EXPECT_EQ(record("AB"), expected + "\n");
        // A journal kept because of the unwritten log would make the next run begin with finishing
        // this one.
        EXPECT_FALSE(exists("TARVO/TRANSACT/RECUPDAT.JNL"));
        // The file goes although its report about the lacking logout could not be written, since
        // its result is already in the record.
        EXPECT_FALSE(exists("TARVO/TRANSACT/AB" + std::to_string(night) + ".REC"));
    }
    EXPECT_FALSE(exists("TARVO/TRANSACT/EMPTY1.REC"));
    // The empty file was moved and not deleted, even though the log that would explain it is not
    // there.
    EXPECT_EQ(read_file("TARVO/RECORDS/ERRORS/EMPTY1.REC"), "");
}

}  // namespace
}  // namespace tarvo::tools
