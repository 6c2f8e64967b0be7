// capupdate on a laboratory tree: the merge and sort orders, batch passes,
// and the lessons and files that must not be trusted.
#include "tools/capupdate/capupdate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/journal.h"
#include "tests/tools/tools_fixture.h"

namespace tarvo::tools {
namespace {

namespace fs = std::filesystem;

// Runs capupdate on a small laboratory tree and checks how it merges students' captured answers
// into one capture file per lesson. A test writes .CAP files under TRANSACT, runs the tool, then
// compares its status, its two output streams and the files left behind. A .CAP file holds the
// student's ID, then lesson lines, each followed by task:mark:answer lines; the result has a
// heading per task with mark:ID:answer lines below it. This script supplies tasks T1, T2 and T3,
// whose order decides the order of those headings.
constexpr std::string_view lesson_one_script =
    "C Lesson one\nLOG\n#T1\n?Say yes\n+yes\n#T2\n?Say no\n+no\n#T3\n?Say maybe\n+maybe\n";

class CapupdateTest : public testing::ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        make_directory("TARVO/CAPTURE/C1");
        write_dos_text("TARVO/C1/L1.LSN", lesson_one_script);
    }

    // Without arguments capupdate makes a single pass over the capture files; a number makes it
    // work in batch passes of that many files. Report and errors are kept apart so that tests can
    // check each alone.
    testing::ToolRun run(std::vector<std::string> arguments = {}) {
        std::ostringstream out, err;
        int status = run_capupdate(arguments, out, err);
        return {status, out.str(), err.str()};
    }
    void capture(std::string_view name, std::string_view text) {
        write_dos_text("TARVO/TRANSACT/" + std::string(name), text);
    }
    std::string lesson_capture(std::string_view relative = "C1/L1") const {
        return read_dos_text("TARVO/CAPTURE/" + std::string(relative));
    }
};

// The answer text decides the order, not the mark or the file. Both files hold "apple" for T1, and
// B.CAP, read second, puts its line above that of A.CAP.
TEST_F(CapupdateTest, ResponsesOfTwoFilesAreSortedByAnswerTheLaterFirst) {
    capture("A.CAP", "AB\n1700000100:\\TARVO\\C1\\L1\nT1:-:banana\nT1:+:apple\nT2:-:x\n");
    capture("B.CAP", "CD\n1700000200:\\TARVO\\C1\\L1\nT1:-:apple\nT1:+:cherry\n");
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "Reading '.CAP' files.\n\tA.CAP\n\tB.CAP\n"
              "\\TARVO\\C1\\L1\n\tMapping Tarvo script file.\n\tUpdating file.\n"
              "Capture update completed!\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(lesson_capture(),
              "#T1\n-:CD:apple\n+:AB:apple\n-:AB:banana\n+:CD:cherry\n#T2\n-:AB:x\n");
    EXPECT_FALSE(exists("TARVO/CAPTURE/C1/L1.$$$"));
    // A single pass leaves the capture files in place.
    EXPECT_TRUE(exists("TARVO/TRANSACT/A.CAP"));
    EXPECT_TRUE(exists("TARVO/TRANSACT/B.CAP"));
}

// An equal answer from the new capture goes above the old one, so AB's apple precedes ZZ's. Only
// the first two colons of a captured line separate fields: T2:+:a:b:c carries the answer a:b:c,
// which sorts after a:b.
TEST_F(CapupdateTest, OldAndNewResponsesAreInterleavedByAnswer) {
    write_dos_text("TARVO/CAPTURE/C1/L1", "#T1\n+:ZZ:apple\n-:ZZ:date\n#T3\n-:ZZ:y\n");
    capture("A.CAP",
            "AB\n1700000100:\\TARVO\\C1\\L1\nT1:-:cherry\nT1:+:apple\nT2:+:a:b:c\nT2:-:a:b\n");
    run();
    // T2 is new and goes to its place in script order; T3 keeps its old section.
    EXPECT_EQ(lesson_capture(),
              "#T1\n+:AB:apple\n+:ZZ:apple\n-:AB:cherry\n-:ZZ:date\n"
              "#T2\n-:AB:a:b\n+:AB:a:b:c\n"
              "#T3\n-:ZZ:y\n");
}

// A task's name leaves out the blanks around it and ends before a '<', so "  #  13  " matches 13
// and "#14<ALL 2>" matches 14. The heading keeps the script's own spelling apart from blanks
// before the #. DRAWN is not in the script, so it follows the script's tasks under a plain
// heading.
TEST_F(CapupdateTest, TasksAreMatchedByTheLoadersNameAndHeadedAsTheScriptWritesThem) {
    write_dos_text("TARVO/C1/L2.LSN", "#12 <NOSC><MAX 3>\n?q\n+a\n  #  13  \n?q\n+a\n#14<ALL 2>\n");
    capture("A.CAP",
            "AB\n1700000100:\\TARVO\\C1\\L2\n12:+:a\n13:-:b\nDRAWN:+:from a taskbase\n14:-:c\n");
    run();
    EXPECT_EQ(lesson_capture("C1/L2"),
              "#12 <NOSC><MAX 3>\n+:AB:a\n#  13  \n-:AB:b\n#14<ALL 2>\n-:AB:c\n#DRAWN\n+:AB:from a "
              "taskbase\n");
}

// Sections come out in three groups: tasks of the script in script order (T1, T3), old sections
// the script lacks in their old order (GONE, DRAWN), then new names the script lacks (NEW). The
// new answer for DRAWN joins its old section. T2 has no answers and gets no heading.
TEST_F(CapupdateTest, OldSectionsOutOfOrderOrNoLongerInTheScriptAreKept) {
    write_dos_text("TARVO/CAPTURE/C1/L1",
                   "#T3\n-:ZZ:c\n#GONE\n-:ZZ:g\n#T1\n-:ZZ:a\n#DRAWN\n+:ZZ:d\n");
    capture("A.CAP", "AB\n1700000100:\\TARVO\\C1\\L1\nDRAWN:-:e\nNEW:+:n\nT3:+:b\n");
    run();
    EXPECT_EQ(
        lesson_capture(),
        "#T1\n-:ZZ:a\n#T3\n+:AB:b\n-:ZZ:c\n#GONE\n-:ZZ:g\n#DRAWN\n+:ZZ:d\n-:AB:e\n#NEW\n+:AB:n\n");
}

TEST_F(CapupdateTest, BatchModeRunsPassesOfNFilesAndDeletesThemAll) {
    for (char name = 'A'; name <= 'E'; ++name) {
        capture(std::string(1, name) + ".CAP",
                std::string("S") + name +
                    "\n1700000100:\\TARVO\\C1\\L1\nT1:+:" + std::string(1, name) + "\n");
    }
    // Five files at two per pass make three passes, the last with E.CAP alone. Each pass merges
    // into the lesson file left by the one before, and the completion line is printed once.
    testing::ToolRun result = run({"2"});
    EXPECT_EQ(result.status, 0);
    std::string pass_end = "\\TARVO\\C1\\L1\n\tMapping Tarvo script file.\n\tUpdating file.\n";
    EXPECT_EQ(result.out, "Reading '.CAP' files.\n\tA.CAP\n\tB.CAP\n" + pass_end +
                              "Reading '.CAP' files.\n\tC.CAP\n\tD.CAP\n" + pass_end +
                              "Reading '.CAP' files.\n\tE.CAP\n" + pass_end +
                              "Capture update completed!\n");
    EXPECT_EQ(lesson_capture(), "#T1\n+:SA:A\n+:SB:B\n+:SC:C\n+:SD:D\n+:SE:E\n");
    for (char name = 'A'; name <= 'E'; ++name)
        EXPECT_FALSE(exists("TARVO/TRANSACT/" + std::string(1, name) + ".CAP"));
}

// A batch pass leaves the capture files of a student whose session is in
// progress (a transaction file without its logout line that wrote within
// two hours of the fake clock's 1700000000); other students' files, and a
// single pass, are not held back.
TEST_F(CapupdateTest, TheCaptureFilesOfASessionInProgressWait) {
    struct Case {
        const char* name;
        const char* transaction;  // SA's
        std::vector<std::string> arguments;
        bool waits;
    };
    const Case cases[] = {
        {"in progress", "SA\n1699999000\n", {"2"}, true},
        {"logged out", "SA\n1699999000\n1699999100\n", {"2"}, false},
        {"silent for three hours", "SA\n1699989200\n", {"2"}, false},
        {"in progress, one pass", "SA\n1699999000\n", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(host_path("TARVO/CAPTURE/C1/L1"));
        for (const char* name : {"A.CAP", "B.CAP", "SA1.REC"})
            std::filesystem::remove_all(host_path("TARVO/TRANSACT/" + std::string(name)));
        write_dos_text("TARVO/TRANSACT/SA1.REC", c.transaction);
        capture("A.CAP", "SA\n1699999050:\\TARVO\\C1\\L1\nT1:+:a\n");
        capture("B.CAP", "SB\n1699999050:\\TARVO\\C1\\L1\nT1:+:b\n");
        testing::ToolRun result = run(c.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(lesson_capture(), c.waits ? "#T1\n+:SB:b\n" : "#T1\n+:SA:a\n+:SB:b\n");
        EXPECT_EQ(exists("TARVO/TRANSACT/A.CAP"), c.waits || c.arguments.empty());
    }
}

// A batch pass claims each capture file (`.CAP` to `.CPK`) before it reads
// it. Files a stopped pass claimed are read again, in the order of their
// players' names; a player's file whose claimed name is still taken waits. A
// single pass reads both kinds and leaves them as they are.
TEST_F(CapupdateTest, FilesClaimedByAStoppedPassAreReadAgain) {
    capture("A.CPK", "AB\n1700000100:\\TARVO\\C1\\L1\nT1:+:stopped\n");
    capture("A.CAP", "CD\n1700000200:\\TARVO\\C1\\L1\nT1:-:later\n");
    capture("B.CAP", "EF\n1700000300:\\TARVO\\C1\\L1\nT2:+:no\n");
    std::string pass_end = "\\TARVO\\C1\\L1\n\tMapping Tarvo script file.\n\tUpdating file.\n";
    std::string merged = "#T1\n+:AB:stopped\n#T2\n+:EF:no\n";

    testing::ToolRun single = run();
    // The A.CAP reported here is the claimed A.CPK, listed under the player's name: its answer
    // "stopped" is merged, while "later" from the real A.CAP is not.
    EXPECT_EQ(single.out, "Reading '.CAP' files.\n\tA.CAP\n\tB.CAP\n" + pass_end +
                              "Capture update completed!\n");
    EXPECT_EQ(lesson_capture(), merged);
    for (const char* kept : {"A.CPK", "A.CAP", "B.CAP"})
        EXPECT_TRUE(exists("TARVO/TRANSACT/" + std::string(kept))) << kept;

    // The single pass left its inputs in place, so the batch run would merge the same answers a
    // second time into this file.
    fs::remove(host_path("TARVO/CAPTURE/C1/L1"));
    testing::ToolRun batch = run({"1"});
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.err, "");
    EXPECT_EQ(batch.out, "Reading '.CAP' files.\n\tA.CAP\n" + pass_end +
                             "Reading '.CAP' files.\n\tB.CAP\n" + pass_end +
                             "Capture update completed!\n");
    EXPECT_EQ(lesson_capture(), merged);
    EXPECT_FALSE(exists("TARVO/TRANSACT/A.CPK"));
    EXPECT_FALSE(exists("TARVO/TRANSACT/B.CAP"));
    // A.CAP waits for another run even though this one has deleted A.CPK and so freed the claimed
    // name.
    EXPECT_TRUE(exists("TARVO/TRANSACT/A.CAP"));

    EXPECT_EQ(run({"1"}).status, 0);
    EXPECT_EQ(lesson_capture(), "#T1\n-:CD:later\n+:AB:stopped\n#T2\n+:EF:no\n");
    EXPECT_FALSE(exists("TARVO/TRANSACT/A.CAP"));
}

// With one file per pass, the pass of A.CAP is complete before B.CAP fails on its missing script.
// The finished work stays, and B.CAP remains under its player's name for a later run.
TEST_F(CapupdateTest, APassThatStopsKeepsItsCaptureFiles) {
    capture("A.CAP", "SA\n1700000100:\\TARVO\\C1\\L1\nT1:+:a\n");
    capture("B.CAP", "SB\n1700000100:\\TARVO\\C1\\MISSING\nT1:+:b\n");
    testing::ToolRun result = run({"1"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "map_file: Cannot open \\TARVO\\C1\\MISSING.LSN: File not found\n");
    EXPECT_EQ(lesson_capture(), "#T1\n+:SA:a\n");
    EXPECT_FALSE(exists("TARVO/TRANSACT/A.CAP"));
    EXPECT_TRUE(exists("TARVO/TRANSACT/B.CAP"));
}

TEST_F(CapupdateTest, ALessonOutsideTarvoIsReportedAndSkipped) {
    // These scripts exist so that the lessons are refused for their paths and not for a missing
    // script.
    write_dos_text("SECRET.LSN", "#T1\n");
    write_dos_text("ETC/PASSWD.LSN", "#T1\n");
    // Three refused forms are tried: a .. between backslashes, a path outside \TARVO, and .. steps
    // between forward slashes. The answers below a refused lesson line are dropped with it.
    capture("A.CAP",
            "AB\n1:\\TARVO\\..\\SECRET\nT1:+:x\n2:\\ETC\\PASSWD\nT1:+:y\n3:\\TARVO\\C1/../../../"
            "SECRET\nT1:+:z\n"
            "4:\\TARVO\\C1\\L1\nT1:+:kept\n");
    testing::ToolRun result = run({"5"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(
        result.err,
        "capupdate: lesson \\TARVO\\..\\SECRET skipped: not a lesson path under \\TARVO\n"
        "capupdate: lesson \\ETC\\PASSWD skipped: not a lesson path under \\TARVO\n"
        "capupdate: lesson \\TARVO\\C1/../../../SECRET skipped: not a lesson path under \\TARVO\n");
    EXPECT_EQ(lesson_capture(), "#T1\n+:AB:kept\n");
    EXPECT_FALSE(exists("TARVO/SECRET"));
    EXPECT_FALSE(exists("SECRET"));
    EXPECT_FALSE(exists("ETC/PASSWD"));
    EXPECT_FALSE(exists("TARVO/SECRET.$$$"));
    // A skipped lesson does not hold back its capture file, unlike a lesson file that could not be
    // updated.
    EXPECT_FALSE(exists("TARVO/TRANSACT/A.CAP"));
}

TEST_F(CapupdateTest, WithoutCaptureFilesThereIsNothingToUpdate) {
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Reading '.CAP' files.\n");
    EXPECT_EQ(result.err, "No capture files to update!\n");
}

// The count is checked before any file is read, so even the "Reading" line is missing. "2x" shows
// that a number with trailing text is refused as a whole.
TEST_F(CapupdateTest, ACountThatIsNotAPositiveNumberReadsNoFile) {
    capture("A.CAP", "SA\n1700000100:\\TARVO\\C1\\L1\nT1:+:a\n");
    for (std::string argument : {"0", "-2", "abc", "2x", ""}) {
        testing::ToolRun result = run({argument});
        EXPECT_EQ(result.status, 1) << argument;
        EXPECT_EQ(result.out, "") << argument;
        EXPECT_TRUE(exists("TARVO/TRANSACT/A.CAP"));
    }
    EXPECT_FALSE(exists("TARVO/CAPTURE/C1/L1"));
}

TEST_F(CapupdateTest, FilesThatCannotBeReadAreReportedAndLeftInPlace) {
    ASSERT_EQ(::mkfifo(host_path("TARVO/TRANSACT/FIFO.CAP").c_str(), 0666), 0);
    fs::create_symlink("../C1/L1.LSN", host_path("TARVO/TRANSACT/LINK.CAP"));
    capture("E.CAP", "");
    capture("A.CAP", "SA\n1700000100:\\TARVO\\C1\\L1\nT1:+:a\n");
    testing::ToolRun result = run({"1"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "read_files: no uid in E.CAP: the file has no id line, moved to "
              "\\tarvo\\records\\errors\\E.CAP\n"
              "Cannot open file \\tarvo\\transact\\FIFO.CAP: Access denied\n"
              "Cannot open file \\tarvo\\transact\\LINK.CAP: Access denied\n");
    EXPECT_EQ(lesson_capture(), "#T1\n+:SA:a\n");
    EXPECT_FALSE(exists("TARVO/TRANSACT/A.CAP"));
    for (std::string_view kept : {"FIFO.CAP", "LINK.CAP"}) {
        EXPECT_TRUE(exists("TARVO/TRANSACT/" + std::string(kept))) << kept;
    }
    // A file without an id line holds no answer: it is set aside.
    EXPECT_FALSE(exists("TARVO/TRANSACT/E.CAP"));
    EXPECT_EQ(read_file("TARVO/RECORDS/ERRORS/E.CAP"), "");
    EXPECT_EQ(read_dos_text("TARVO/C1/L1.LSN"), lesson_one_script);
}

// A directory in the lesson file's place makes the read fail. Starting from an empty file instead
// would lose the old answers, so the lesson is left alone. A.CAP is kept because its answer has
// not been merged, yet the run still returns 0.
TEST_F(CapupdateTest, AnUnreadableLessonCaptureFileIsNeverReplaced) {
    make_directory("TARVO/CAPTURE/C1/L1");
    capture("A.CAP", "SA\n1700000100:\\TARVO\\C1\\L1\nT1:+:a\n");
    testing::ToolRun result = run({"1"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "update_file: cannot read file \\tarvo\\capture\\C1\\L1: Access denied\n"
              "delete_files: A.CAP kept: not all of its answers were merged\n");
    EXPECT_TRUE(fs::is_directory(host_path("TARVO/CAPTURE/C1/L1")));
    EXPECT_TRUE(exists("TARVO/TRANSACT/A.CAP"));
}

// Just two lines here are complete answers inside a lesson: the long T1 one, with its ":end"
// intact, and T3's. The answer before the lesson line and the lines without a task, mark and
// answer are passed over without an error.
TEST_F(CapupdateTest, LongAnswersAndOddLinesAreCarriedWhole) {
    std::string long_answer(10000, 'x');
    long_answer += ":end";
    capture("A.CAP",
            "A VERY LONG STUDENT ID\nT1:+:before any lesson\n1700000100:\\TARVO\\C1\\L1\n"
            "T1\n:::\nT1:+\nT1:-:" +
                long_answer + "\n" + std::string(10000, ':') + "\nT3:+:<GIVEUP>\n");
    testing::ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(lesson_capture(), "#T1\n-:A VERY LONG STUDENT ID:" + long_answer +
                                    "\n#T3\n+:A VERY LONG STUDENT ID:<GIVEUP>\n");
}

// Paths are compared without regard to case, so both answers land in one T1 section and are sorted
// together, a before b.
TEST_F(CapupdateTest, TwoSpellingsOfALessonPathAreOneLesson) {
    capture("A.CAP", "SA\n1:\\TARVO\\C1\\L1\nT1:+:b\n2:\\tarvo\\c1\\l1\nT1:+:a\n");
    run();
    EXPECT_EQ(lesson_capture(), "#T1\n+:SA:a\n+:SA:b\n");
}

}  // namespace
}  // namespace tarvo::tools

namespace tarvo::tools {
namespace {

// A script saved in UTF-8: the player captured its task names in code page
// 437 (é is 82), and the lesson capture file's headings are those bytes.
class CapupdateUtf8Test : public testing::ToolsFixture {};

// The capture lists thé before café, while the result follows the script with café first, which
// shows that the names were matched after conversion to code page 437.
TEST_F(CapupdateUtf8Test, TaskNamesOfAUtf8ScriptMatchTheCapturedOnes) {
    // This fixture does not inherit the SetUp of CapupdateTest, so the capture directory and the
    // script have to be made here.
    make_directory("TARVO/CAPTURE/C1");
    write_dos_text("TARVO/C1/L1.LSN", "#caf\xC3\xA9\n?Say it\n+caf\xC3\xA9\n#th\xC3\xA9\n?x\n+y\n");
    write_dos_text("TARVO/TRANSACT/A.CAP",
                   "AB\n1700000100:\\TARVO\\C1\\L1\nth\x82:-:tea\ncaf\x82:+:cafe\n");
    std::ostringstream out, err;
    EXPECT_EQ(run_capupdate({}, out, err), 0) << err.str();
    EXPECT_EQ(read_dos_text("TARVO/CAPTURE/C1/L1"), "#caf\x82\n+:AB:cafe\n#th\x82\n-:AB:tea\n");
}

// A batch pass stopped after its journal was written: its temporary file
// still waits and its capture file is still there. The next run finishes
// the pass first (the answer of A.CAP is merged once) and then merges B.CAP.
TEST_F(CapupdateTest, AStoppedPassIsFinishedOnceBeforeTheNextPass) {
    // The carriage returns are written out because the journal's fingerprint is taken over the
    // exact bytes of the file, which write_file must then store unchanged.
    const std::string a_text = "CD\r\n1700000100:\\TARVO\\C1\\L1\r\nT1:-:no\r\n";
    write_file("TARVO/TRANSACT/A.CAP", a_text);
    capture("B.CAP", "EF\n1700000200:\\TARVO\\C1\\L1\nT1:+:maybe\n");
    write_dos_text("TARVO/CAPTURE/C1/L1", "#T1\n+:AB:yes\n");
    // The temporary file already holds the merged result, CD's answer included. Finishing the pass
    // means putting it in place of the old file, not merging A.CAP again.
    write_dos_text("TARVO/CAPTURE/C1/L1.$$$", "#T1\n-:CD:no\n+:AB:yes\n");
    // The steps stand in the order of the work: replace the lesson file, then delete the capture
    // file identified by fingerprint and name. END closes the list.
    write_file("TARVO/TRANSACT/CAPUPDAT.JNL",
               "TARVO CAPUPDATE JOURNAL\r\n"
               "replace \\tarvo\\capture\\C1\\L1\r\n"
               "delete " +
                   records::content_fingerprint(a_text) +
                   " A.CAP\r\n"
                   "END\r\n");
    testing::ToolRun result = run({"1"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "Finishing the pass that stopped.\n"
              "Reading '.CAP' files.\n\tB.CAP\n"
              "\\TARVO\\C1\\L1\n\tMapping Tarvo script file.\n\tUpdating file.\n"
              "Capture update completed!\n");
    // CD's answer appears once; a second reading of A.CAP would have added it again. EF's "maybe"
    // then sorts ahead of "no" and "yes".
    EXPECT_EQ(lesson_capture(), "#T1\n+:EF:maybe\n-:CD:no\n+:AB:yes\n");
    for (const char* gone : {"TARVO/TRANSACT/A.CAP", "TARVO/TRANSACT/B.CAP",
                             "TARVO/TRANSACT/CAPUPDAT.JNL", "TARVO/CAPTURE/C1/L1.$$$"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
}

// A batch pass deletes its capture files while it reads on, each once its
// bytes are flushed to the answers file. A run that finds that file writes
// back every file in it that no journal names merged, under its claimed
// name, and then merges it once: stopped before its journal (A.CPK gone,
// B.CPK still claimed, C.CAP not read yet), or after it (A merged; K.CPK,
// which the journal does not name, gone).
TEST_F(CapupdateTest, FilesAStoppedPassDeletedEarlyAreWrittenBackAndMergedOnce) {
    const std::string a_text = "AB\r\n1700000100:\\TARVO\\C1\\L1\r\nT1:+:a\r\n";
    const std::string b_text = "CD\r\n1700000200:\\TARVO\\C1\\L1\r\nT1:+:b\r\n";
    const std::string k_text = "KK\r\n1700000300:\\TARVO\\C1\\L1\r\nT2:-:k\r\n";
    struct Case {
        const char* what;
        bool journal;  // the stopped pass wrote it and merged A
        std::vector<std::pair<std::string, std::string>> saved;
        std::vector<std::pair<std::string, std::string>> files;
        std::string listed;
        std::string merged;
    };
    const std::vector<Case> cases = {
        {"before the journal",
         false,
         {{"A.CPK", a_text}, {"B.CPK", b_text}},
         {{"B.CPK", b_text}, {"C.CAP", "EF\r\n1700000400:\\TARVO\\C1\\L1\r\nT1:-:c\r\n"}},
         "\tA.CAP\n\tB.CAP\n\tC.CAP\n",
         "#T1\n+:AB:a\n+:CD:b\n-:EF:c\n"},
        {"after the journal",
         true,
         {{"A.CPK", a_text}, {"K.CPK", k_text}},
         {},
         "\tK.CAP\n",
         "#T1\n+:AB:a\n#T2\n-:KK:k\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(host_path("TARVO/TRANSACT")))
            if (entry.is_regular_file()) fs::remove(entry.path());
        fs::remove(host_path("TARVO/CAPTURE/C1/L1"));
        std::string answers = "TARVO CAPUPDATE ANSWERS\r\n";
        for (const auto& [name, bytes] : c.saved) {
            answers += name + " " + records::content_fingerprint(bytes) + " " +
                       std::to_string(bytes.size()) + "\r\n" + bytes + "\r\n";
        }
        // What a write stopped in the middle of the next entry leaves.
        write_file("TARVO/TRANSACT/CAPUPDAT.ANS", answers + "C.CPK 1a2b 40\r\nEF");
        for (const auto& [name, bytes] : c.files) write_file("TARVO/TRANSACT/" + name, bytes);
        if (c.journal) {
            write_dos_text("TARVO/CAPTURE/C1/L1", "#T1\n+:AB:a\n");
            write_file("TARVO/TRANSACT/CAPUPDAT.JNL", "TARVO CAPUPDATE JOURNAL\r\ndelete " +
                                                          records::content_fingerprint(a_text) +
                                                          " A.CPK\r\nEND\r\n");
        }
        testing::ToolRun result = run({"5"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, "Finishing the pass that stopped.\nReading '.CAP' files.\n" +
                                  c.listed +
                                  "\\TARVO\\C1\\L1\n\tMapping Tarvo script file.\n\tUpdating "
                                  "file.\nCapture update completed!\n");
        EXPECT_EQ(lesson_capture(), c.merged);
        for (const char* gone :
             {"A.CPK", "B.CPK", "C.CAP", "K.CPK", "CAPUPDAT.ANS", "CAPUPDAT.JNL"})
            EXPECT_FALSE(exists("TARVO/TRANSACT/" + std::string(gone))) << gone;
    }
}

// A journal step that names a file outside the capture tree is no step of
// capupdate's: nothing is done.
TEST_F(CapupdateTest, AJournalNamingAnotherFileStopsTheRun) {
    capture("A.CAP", "CD\n1700000100:\\TARVO\\C1\\L1\nT1:-:no\n");
    // With this temporary file waiting, carrying out the journal's replace step would create ROLL,
    // so its absence at the end proves that the step was refused.
    write_dos_text("TARVO/TRANSACT/ROLL.$$$", "x\n");
    write_file("TARVO/TRANSACT/CAPUPDAT.JNL",
               "TARVO CAPUPDATE JOURNAL\r\nreplace \\tarvo\\transact\\ROLL\r\nEND\r\n");
    testing::ToolRun result = run({"1"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "finish_pass: \\tarvo\\transact\\CAPUPDAT.JNL is not a journal of capupdate\n");
    EXPECT_TRUE(exists("TARVO/TRANSACT/A.CAP"));
    EXPECT_TRUE(exists("TARVO/TRANSACT/ROLL.$$$"));
    EXPECT_FALSE(exists("TARVO/TRANSACT/ROLL"));
}

}  // namespace
}  // namespace tarvo::tools

namespace tarvo::tools {
namespace {

// One file or lesson that cannot be merged holds back nothing else: three
// nights in a row, with the poison in place, each night's other answers are
// merged once, nothing twice, and the poison is reported each night.
class CapupdateNightsTest : public CapupdateTest {
protected:
    // Night `night`'s capture file of student `id`, one answer to L1.
    void answer_to_l1(int night, std::string_view id) {
        capture(std::string(id) + std::to_string(night) + ".CAP",
                std::string(id) + "\n" + std::to_string(1700000000 + night) +
                    ":\\TARVO\\C1\\L1\nT1:+:night " + std::to_string(night) + "\n");
    }
    // The lesson capture file after `nights` nights of answer_to_l1 by `id`,
    // with `before` (sorted first by answer).
    static std::string l1_after(int nights, std::string_view id, std::string_view before = "") {
        std::string text = "#T1\n" + std::string(before);
        for (int night = 1; night <= nights; ++night)
            text += "+:" + std::string(id) + ":night " + std::to_string(night) + "\n";
        return text;
    }
};

TEST_F(CapupdateNightsTest, ALessonWhoseScriptIsGoneWaitsWithItsAnswers) {
    // One session answered L1 and a lesson whose script was deleted since.
    capture("MIX.CAP",
            "MX\n1700000000:\\TARVO\\C1\\L1\nT1:+:a mixed one\n1700000001:\\TARVO\\C1\\GONE\n"
            "T1:+:waits\n");
    for (int night = 1; night <= 3; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        answer_to_l1(night, "SA");
        testing::ToolRun result = run({"50"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "map_file: Cannot open \\TARVO\\C1\\GONE.LSN: File not found\n");
        EXPECT_EQ(lesson_capture(), l1_after(night, "SA", "+:MX:a mixed one\n"));
        EXPECT_TRUE(exists("TARVO/TRANSACT/MIX.CAP"));
        EXPECT_FALSE(exists("TARVO/TRANSACT/SA" + std::to_string(night) + ".CAP"));
        EXPECT_FALSE(exists("TARVO/TRANSACT/CAPUPDAT.JNL"));
    }
    // The script is back: the answers that waited are merged, once.
    write_dos_text("TARVO/C1/GONE.LSN", "#T1\n?q\n+a\n");
    EXPECT_EQ(run({"50"}).status, 0);
    EXPECT_EQ(lesson_capture("C1/GONE"), "#T1\n+:MX:waits\n");
    EXPECT_EQ(lesson_capture(), l1_after(3, "SA", "+:MX:a mixed one\n"));
    EXPECT_FALSE(exists("TARVO/TRANSACT/MIX.CAP"));
}

TEST_F(CapupdateNightsTest, ALessonCaptureFileThatCannotBeReplacedHoldsBackOnlyItsLesson) {
    write_dos_text("TARVO/C1/L2.LSN", "#T1\n?q\n+a\n");
    write_dos_text("TARVO/CAPTURE/C1/L2", "#T1\n+:OLD:kept as it is\n");
    std::string locked = host_path("TARVO/CAPTURE/C1/L2");
    bool immutable = testing::set_immutable(locked, true);
    if (!immutable) {
        ::chmod(locked.c_str(), 0444);
        if (::access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "cannot make a file unwritable";
    }
    std::string why = immutable ? "Access denied" : "Access denied";
    capture("MIX.CAP", "MX\n1700000000:\\TARVO\\C1\\L2\nT1:+:waits\n");
    for (int night = 1; night <= 3; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        answer_to_l1(night, "SA");
        testing::ToolRun result = run({"50"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "update_file: cannot replace file \\tarvo\\capture\\C1\\L2: " + why +
                                  "\ndelete_files: MIX.CAP kept: not all of its answers were "
                                  "merged\n");
        EXPECT_EQ(lesson_capture(), l1_after(night, "SA"));
        EXPECT_EQ(lesson_capture("C1/L2"), "#T1\n+:OLD:kept as it is\n");
        EXPECT_TRUE(exists("TARVO/TRANSACT/MIX.CAP"));
        EXPECT_FALSE(exists("TARVO/TRANSACT/CAPUPDAT.JNL"));
    }
    if (immutable) testing::set_immutable(locked, false);
}

// A single pass leaves its files: a player's empty file is reported each
// night, and the answers it merged are never merged again.
TEST_F(CapupdateNightsTest, ASinglePassNeverMergesAFileTwice) {
    capture("EMPTY.CAP", "");
    for (int night = 1; night <= 3; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        answer_to_l1(night, "SA");
        testing::ToolRun result = run();
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "read_files: no uid in EMPTY.CAP: the file has no id line\n");
        EXPECT_EQ(lesson_capture(), l1_after(night, "SA"));
        EXPECT_TRUE(exists("TARVO/TRANSACT/EMPTY.CAP"));
    }
    // A lesson capture file removed by hand takes every file again.
    fs::remove(host_path("TARVO/CAPTURE/C1/L1"));
    EXPECT_EQ(run().status, 0);
    EXPECT_EQ(lesson_capture(), l1_after(3, "SA"));
}

// Of equal answers the later session's goes first, whatever the files' names:
// the player names a file by its login time, and the name wraps.
TEST_F(CapupdateTest, EqualAnswersGoLaterSessionFirstWhateverTheNames) {
    capture("SA10.CAP", "SA\n1700065552:\\TARVO\\C1\\L1\nT1:+:same\n");    // later
    capture("SAfff0.CAP", "SB\n1700065520:\\TARVO\\C1\\L1\nT1:+:same\n");  // earlier
    for (const char* count : {"", "50"}) {
        SCOPED_TRACE(count);
        fs::remove(host_path("TARVO/CAPTURE/C1/L1"));
        fs::remove(host_path("TARVO/CAPTURE/C1/L1.MRG"));
        EXPECT_EQ(run(*count ? std::vector<std::string>{count} : std::vector<std::string>{}).status,
                  0);
        EXPECT_EQ(lesson_capture(), "#T1\n+:SA:same\n+:SB:same\n");
    }
}

}  // namespace
}  // namespace tarvo::tools
