// labreport: item analysis, unmatched answers, re-judging, the class view
// and the CSV bytes, on a small laboratory whose figures are worked out by
// hand in the comments.
#include "tools/labreport/labreport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/tools/tools_fixture.h"
#include "tools/labreport/analysis.h"
#include "tools/labreport/lab_data.h"
#include "tools/labreport/report.h"

namespace tarvo::tools {
namespace {

using namespace labreport;

// Feedback follows the semicolon on a pattern line, and the rejudging test tells two patterns'
// outcomes apart by it. T1 raises its own pass mark line of 60, so a report showing that number
// has read it from here.
constexpr std::string_view script =
    "C Lesson one\nLOG\n"
    "#T1\n!<SET PASS 60>Answer\n?Say yes\n+yes;Good\n-no;Not no\n"
    "#T2\n?Colour\n+red|blue\n-green;Not green\n";

// T1: 7 responses, 3 right; AB never wrong. T2: 5 responses, 2 right; every
// student wrong once (AB gave up).
constexpr std::string_view lesson_capture =
    "#T1\n-:CD:maybe\n-:EF:maybe\n-:CD:no\n-:EF:sch\x94n\n+:AB:yes\n+:CD:yes\n+:EF:yes\n"
    "#T2\n-:AB:<GIVEUP>\n-:CD:green\n-:EF:pink, \"hot\"\n+:CD:red\n+:EF:red\n";

// A laboratory of two classes and one captured lesson, rebuilt for each test. The students differ
// on purpose: AB and CD have both answers and scores, EF has answers but no permanent record, and
// GH has neither. Figures drawn from the capture file therefore cover three students, while those
// drawn from the records cover two.
class LabreportTest : public testing::ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        // The fourth field ties a student to the class whose line in CLASSES ends with the same
        // code, so K1 gathers AB, CD and EF, and K2 holds GH alone. GH is on C2, for which no
        // lesson is written.
        write_dos_text(
            "TARVO/TRANSACT/ROLL",
            "AB:Ann Berg:C1:K1:LOG\nCD:Carl Dahl:C1:K1\nEF:Eva Fors:C1:K1\nGH:Gus Holm:C2:K2\n");
        write_dos_text("TARVO/TRANSACT/CLASSES", "Class One:Ms Lind:K1\nClass Two:Mr Ek:K2\n");
        write_dos_text("TARVO/C1/L1.LSN", script);
        make_directory("TARVO/CAPTURE/C1");
        write_dos_text("TARVO/CAPTURE/C1/L1", lesson_capture);
        // AB 2 of 2 (100 %, passes 60 %), CD 1 of 2 at best (50 %, fails).
        write_dos_text("TARVO/RECORDS/AB", "\\TARVO\\C1\\L1:1000,2/2\n");
        // Two attempts, 0/2 and then 1/2, so that the best score (50 %) differs from the first one
        // (0 %).
        write_dos_text("TARVO/RECORDS/CD", "\\TARVO\\C1\\L1:1000,0/2:2000,1/2\n");
    }
    // The reference points into the caller's Lab, which must stay alive as long as it is used; a
    // temporary from read_lab() would leave it dangling. ADD_FAILURE records the failure without
    // leaving the function, hence the return after it.
    const Lesson& lesson_one(const Lab& lab) {
        for (const Lesson& lesson : lab.lessons) {
            if (lesson.path == "\\TARVO\\C1\\L1") return lesson;
        }
        ADD_FAILURE() << "lesson not read";
        return lab.lessons.front();
    }
};

// Runs the whole path from files to figures: the captured lines give the task counts, the script's
// patterns decide which wrong answers are unmatched, and the permanent records give the scores.
TEST_F(LabreportTest, ItemAnalysisCountsEachTaskByHand) {
    Lab lab = read_lab();
    const Lesson& lesson = lesson_one(lab);
    ASSERT_TRUE(lesson.script.found);
    ScriptJudge judge(lesson.script, player::Edition::general);
    LessonAnalysis analysis = analyse_lesson(lesson, lab.students, {}, judge);
    EXPECT_EQ(analysis.pass_mark, 60);
    ASSERT_EQ(analysis.tasks.size(), 2u);

    const TaskAnalysis& t1 = analysis.tasks[0];
    EXPECT_EQ(t1.name, "T1");
    EXPECT_EQ(t1.responses, 7);
    EXPECT_EQ(t1.right_responses, 3);
    EXPECT_EQ(t1.students, 3);
    EXPECT_EQ(t1.students_never_wrong, 1);
    // This list takes wrong answers whether or not a pattern fits them: "maybe" twice, "no" once
    // and "schön" once. The unmatched list below leaves out "no", which has its own pattern.
    ASSERT_EQ(t1.top_wrong.size(), 3u);
    EXPECT_EQ(t1.top_wrong[0].answer, "maybe");
    EXPECT_EQ(t1.top_wrong[0].count, 2);
    // "no" fits the wrong pattern; "maybe" and "schön" fit nothing.
    ASSERT_EQ(t1.unmatched.size(), 2u);
    EXPECT_EQ(t1.unmatched[0].answer, "maybe");
    EXPECT_EQ(t1.unmatched[0].count, 2);
    // The analysis keeps the bytes as captured, here the cp437 code for ö. Conversion to UTF-8
    // belongs to the output step, as the CSV test shows.
    EXPECT_EQ(t1.unmatched[1].answer, "sch\x94n");

    const TaskAnalysis& t2 = analysis.tasks[1];
    EXPECT_EQ(t2.responses, 5);
    EXPECT_EQ(t2.right_responses, 2);
    EXPECT_EQ(t2.students_never_wrong, 0);
    // The give-up marker counts as a wrong answer but is no typed text.
    ASSERT_EQ(t2.unmatched.size(), 1u);
    EXPECT_EQ(t2.unmatched[0].answer, "pink, \"hot\"");

    // EF answered both tasks but has no record, so only AB and CD count as scored.
    EXPECT_EQ(analysis.students_scored, 2);
    EXPECT_EQ(analysis.students_passed, 1);
    // Bands are ten points wide, apart from the last, which also takes 100: AB's 100 % falls in
    // band 9 rather than a band 10, and CD's 50 % opens band 5.
    EXPECT_EQ(analysis.score_bands[9], 1);
    EXPECT_EQ(analysis.score_bands[5], 1);
}

TEST_F(LabreportTest, RejudgingShowsWhatAnEditedPatternChanges) {
    Lab lab = read_lab();
    std::vector<std::string> warnings;
    // As captured, every answer keeps its judgement.
    ScriptJudge as_captured(lesson_one(lab).script, player::Edition::general);
    EXPECT_TRUE(rejudge(lesson_one(lab), as_captured, nullptr).empty());

    write_dos_text("TARVO/C1/L1.LSN",
                   "C Lesson one\n#T1\n?Say yes\n+yes|maybe;Good\n-no;Not no\n"
                   "#T2\n?Colour\n+red|blue\n-green;Try again\n");
    // Only this script is read again. `lab` was read before the edit, so it still holds the old
    // script beside the captured answers.
    LessonScript edited = read_lesson_script("\\TARVO\\C1\\L1.LSN", warnings);
    ASSERT_TRUE(edited.found);
    ScriptJudge now(edited, player::Edition::general);
    // Without an old judge the only thing to compare with is the captured + or - mark. "maybe"
    // goes from wrong to right for both CD and EF, hence a count of 2, while "green" stays wrong
    // and its new feedback goes unnoticed.
    auto changes = rejudge(lesson_one(lab), now, nullptr);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].task, "T1");
    EXPECT_EQ(changes[0].answer, "maybe");
    EXPECT_EQ(changes[0].count, 2);
    EXPECT_EQ(changes[0].before, "wrong");
    EXPECT_EQ(changes[0].after, "right by yes|maybe => Good");

    // Against the old script a changed feedback line shows too.
    changes = rejudge(lesson_one(lab), now, &as_captured);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].answer, "maybe");
    EXPECT_EQ(changes[0].before, "wrong (no pattern fits)");
    EXPECT_EQ(changes[1].answer, "green");
    EXPECT_EQ(changes[1].before, "wrong by green => Not green");
    EXPECT_EQ(changes[1].after, "wrong by green => Try again");
}

TEST_F(LabreportTest, ClassViewShowsBestScoresAndWhoHasNotDoneALesson) {
    // The Lab is a temporary, gone at the end of this statement, so the views have to own what
    // they hold.
    auto views = class_views(read_lab());
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].name, "Class One");
    ASSERT_EQ(views[0].lessons, std::vector<std::string>{"\\TARVO\\C1\\L1"});
    ASSERT_EQ(views[0].students.size(), 3u);
    EXPECT_EQ(views[0].students[0].best_percent[0], 100);
    EXPECT_EQ(views[0].students[1].best_percent[0], 50);
    // No value means not done, which must stay distinct from a best score of 0 %.
    EXPECT_FALSE(views[0].students[2].best_percent[0].has_value());
    EXPECT_EQ(views[1].students.size(), 1u);
    EXPECT_TRUE(views[1].lessons.empty());
}

TEST_F(LabreportTest, CsvTablesAreTheFiguresAsUtf8) {
    Report report;
    Lab lab = read_lab();
    ScriptJudge judge(lesson_one(lab).script, player::Edition::general);
    report.lessons.push_back(analyse_lesson(lesson_one(lab), lab.students, {}, judge));
    auto tables = csv_tables(report, machine::CharacterSet::cp437);
    // T1 has 3 right of 7 responses (42.9 %) and 1 of 3 students never wrong (33.3 %); T2 has 2 of
    // 5 (40.0 %) and none of 3.
    EXPECT_EQ(tables["items.csv"],
              "lesson,task,responses,students,right_percent,first_try_percent\r\n"
              "\\TARVO\\C1\\L1,T1,7,3,42.9,33.3\r\n"
              "\\TARVO\\C1\\L1,T2,5,3,40.0,0.0\r\n");
    // A candidate begins with a minus, which a spreadsheet may take for a formula; the apostrophe
    // in front marks it as text. A field with a comma or a quote is put in quotes, its own quotes
    // doubled.
    EXPECT_EQ(tables["unmatched.csv"],
              "lesson,task,answer,count,candidate_pattern\r\n"
              "\\TARVO\\C1\\L1,T1,maybe,2,'-maybe\r\n"
              "\\TARVO\\C1\\L1,T1,sch\xC3\xB6n,1,'-sch\xC3\xB6n\r\n"
              "\\TARVO\\C1\\L1,T2,\"pink, \"\"hot\"\"\",1,\"'-pink, \"\"hot\"\"\"\r\n");
    EXPECT_EQ(tables["scores.csv"],
              "lesson,pass_mark,students,passed,passed_percent,0-9,10-19,20-29,30-39,40-49,50-59,"
              "60-69,70-79,80-89,90-100\r\n"
              "\\TARVO\\C1\\L1,60,2,1,50.0,0,0,0,0,0,1,0,0,0,1\r\n");
}

TEST(LabreportCandidate, SpecialCharactersAreTakenLiterally) {
    struct Case {
        std::string_view answer, pattern;
    };
    // A backslash makes a special character literal, but a semicolon, which would start the
    // feedback, becomes a bare caret instead. A caret that was typed gets a backslash, so the two
    // stay distinct.
    const Case cases[] = {
        {"plain", "-plain"},
        {"a|b", "-a\\|b"},
        {"{x}*&^[y]\\", "-\\{x\\}\\*\\&\\^\\[y\\]\\\\"},
        {"a;b", "-a^b"},
    };
    for (const Case& c : cases) EXPECT_EQ(candidate_pattern(c.answer), c.pattern) << c.answer;
}

TEST_F(LabreportTest, CommandLineWritesTextCsvAndHtmlAndRefusesUnknownArguments) {
    std::filesystem::path out_dir = std::filesystem::path(host_path("")) / "OUT-HOST";
    std::filesystem::create_directories(out_dir);
    std::ostringstream terminal, terminal_err;
    EXPECT_EQ(run_labreport({}, terminal, terminal_err), 0) << terminal_err.str();
    EXPECT_NE(terminal.str().find("No pattern fits \"sch\xC3\xB6n\" x1   candidate: -sch\xC3\xB6n"),
              std::string::npos)
        << terminal.str();
    EXPECT_NE(terminal.str().find("Not done yet [1]: EF"), std::string::npos) << terminal.str();

    std::ostringstream out, err;
    std::string html = (out_dir / "report.html").string();
    int status = run_labreport({"--csv", out_dir.string(), "--html", html}, out, err);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(out_dir / "items.csv"));
    std::ifstream page(html);
    std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    // The search covers the whole page, so even a namespace address on the inline SVG would fail
    // it.
    EXPECT_EQ(text.find("http"), std::string::npos) << "the page fetches nothing";
    EXPECT_NE(text.find("pink, &quot;hot&quot;"), std::string::npos);

    std::ostringstream out2, err2;
    // Status 2 is for a command line that is not understood; a well-formed request that cannot be
    // met gives 1, as the edge cases below show.
    EXPECT_EQ(run_labreport({"--bogus"}, out2, err2), 2);
    EXPECT_NE(err2.str().find("usage: labreport"), std::string::npos);
}

// A stream whose every write fails, as a full disk makes it.
class FullDisk : public std::streambuf {
protected:
    // With no buffer set, single characters arrive here and strings in xsputn. Both refuse, so the
    // stream goes bad at its first output of either kind.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(LabreportTest, CommandLineEdges) {
    // A second lesson without captures or records: it raises the lesson count to 2 but leaves the
    // responses at 7 + 5 = 12.
    write_dos_text("TARVO/C1/L2.LSN", "C Lesson two\n#A\n?Say a\n+a\n");
    const std::string csv = (std::filesystem::path(host_path("")) / "NEW" / "TABLES").string();
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        std::string_view out_has, out_lacks, err_has;
    };
    // An empty string means that the check is skipped. Where "Lesson" must be lacking, no part of
    // the report itself may reach the terminal, so a failed lookup leaves no half report behind.
    const Case cases[] = {
        {"unknown lesson",
         {"--lesson", "\\TARVO\\C1\\NOPE"},
         1,
         "",
         "Lesson",
         "no lesson \\TARVO\\C1\\NOPE"},
        {"old script missing",
         {"--lesson", "\\TARVO\\C1\\L1", "--was", "\\TARVO\\C1\\OLD.LSN"},
         1,
         "",
         "Lesson",
         "cannot read the old script \\TARVO\\C1\\OLD.LSN"},
        // Without --lesson the class view has both lessons of C1 ...
        {"every lesson", {}, 0, "[2] \\TARVO\\C1\\L2", "", ""},
        // ... and with it only the one asked for, in every view.
        {"one lesson", {"--lesson", "\\TARVO\\C1\\L1"}, 0, "[1] \\TARVO\\C1\\L1", "L2", ""},
        // The tables go to a directory made for them; the terminal gets one line.
        {"csv",
         {"--csv", csv},
         0,
         "labreport: 2 lessons, 12 responses, 0 re-judged answers;",
         "Lesson",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out, err;
        EXPECT_EQ(run_labreport(c.arguments, out, err), c.status) << err.str();
        if (!c.out_has.empty()) {
            EXPECT_NE(out.str().find(c.out_has), std::string::npos) << out.str();
        }
        if (!c.out_lacks.empty()) {
            EXPECT_EQ(out.str().find(c.out_lacks), std::string::npos) << out.str();
        }
        if (!c.err_has.empty()) {
            EXPECT_NE(err.str().find(c.err_has), std::string::npos) << err.str();
        }
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(csv) / "classes.csv"));

    FullDisk full;
    std::ostream out(&full);
    std::ostringstream err;
    // The failed stream has to show in the exit status, with the message going to the separate
    // error stream, which still works.
    EXPECT_EQ(run_labreport({}, out, err), 1);
    EXPECT_NE(err.str().find("labreport: cannot write the report"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::tools
