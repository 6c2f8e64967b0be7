// stureport on a laboratory tree: layout, headings, the devices and paging.
#include "tools/stureport/stureport.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/tools_fixture.h"
#include "tools/stureport/report_writer.h"

namespace tarvo::tools {
namespace {

namespace fs = std::filesystem;

// The fake clock's calendar time when a tool asks.
constexpr std::string_view printed_on = "Tue Nov 14 22:13:21 2023";

// Runs stureport inside the test process on a small laboratory tree and compares its status,
// output, error text and report bytes with literal expectations. SetUp lays down the classes, roll
// and record files before each test; run hands arguments, keys and a printer command to
// run_stureport and returns what the streams caught. french_students and report_heading build the
// expected text for the file and screen tests, so those expectations change together, while the
// printer tests look at raw bytes caught from a host command. ScreenWriterTest needs no tree: it
// drives the writers from make_screen_writer directly.
class StureportTest : public testing::ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        // The third line has no fields and yields no class: the progress output below names French
        // 1 and German alone.
        write_dos_text("TARVO/TRANSACT/CLASSES",
                       "French 1:Mme Roux:FR1\nGerman:Herr Braun:DE\nshort line\n");
        // The roll mixes good and odd lines. XX names class ZZ, which is not in the classes file,
        // and draws an error message; NO has an empty name and is left out of the report without
        // one.
        write_dos_text("TARVO/TRANSACT/ROLL",
                       "AB:Ann Berg:CLASS1:FR1\n"
                       "CD:Carl Dahl:CLASS1:FR1:LOG\n"
                       "XX:No Class:CLASS3:ZZ\n"
                       "GH:Gus Hill:CLASS1:FR1\n"
                       "EF:Eva Fox:CLASS2:DE\n"
                       "NO::CLASS1:FR1\n");
        std::string ten_lessons;
        // Lesson i scores 9 * i, so L1 gives 9 and L10 gives 90, covering one and two digits. L2
        // alone has 0 after the slash, which makes its score print without a slash part.
        for (int i = 1; i <= 10; ++i) {
            ten_lessons += "\\TARVO\\C1\\L" + std::to_string(i) + ":1," + std::to_string(i * 9) +
                           "/" + std::to_string(i == 2 ? 0 : 10) + "\n";
        }
        write_dos_text("TARVO/RECORDS/AB", ten_lessons);
        // Carl's record holds the odd cases: a lesson directly under the root, an empty line, a
        // lesson with three tries, one with none, and one with 0 after the slash. Of the tries
        // 50/10, 90/10 and 90/12 the report shows 90/10, the highest score and the earlier of two
        // equal ones. EMPTY does not appear.
        write_dos_text("TARVO/RECORDS/CD",
                       "\\L3:1,7/7\n\n\\TARVO\\C1\\L1:1,50/10:2,90/10:3,90/12\n\\TARVO\\C1\\EMPTY\n"
                       "\\TARVO\\C2\\L1:1,3/0\n");
        write_dos_text("TARVO/RECORDS/EF", "\\TARVO\\DE\\L1:1,1/1\n");
    }

    // Every test that gets as far as a printer passes its own command in place of the lpr default,
    // so no test prints on a real queue. With no keys given, a read at a prompt meets the end of
    // input.
    testing::ToolRun run(std::vector<std::string> arguments, std::string keys = "",
                         std::string printer = "lpr") {
        std::istringstream in(keys);
        std::ostringstream out, err;
        StureportOptions options;
        options.printer_command = printer;
        int status = run_stureport(arguments, options, in, out, err);
        return {status, out.str(), err.str()};
    }

    // The French report's text after its heading, on a device whose bold and
    // underline strings are blanks.
    static std::string french_students() {
        // Each lesson takes 15 columns: the name right-aligned in 10, then the score in 2, a slash
        // and 2 more, as in L1 with " 9/10". Without a slash the score fills all 5, as in "   18".
        // Four lessons fill a line, so Ann's ten take lines of 4, 4 and 2. Gus has no record file
        // and still gets his name and two line ends.
        return "\t AB - Ann Berg \n"
               " TARVO C1  \n"
               "        L1 9/10        L2   18        L327/10        L436/10\n"
               "        L545/10        L654/10        L763/10        L872/10\n"
               "        L981/10       L1090/10\n\n"
               "\t CD - Carl Dahl \n"
               "        L3 7/ 7\n"
               " TARVO C1  \n"
               "        L190/10\n"
               " TARVO C2  \n"
               "        L1    3\n\n"
               "\t GH - Gus Hill \n\n\n";
    }
    // The heading has nine line ends, which the page arithmetic of the paging tests relies on. The
    // blanks next to the words stand where the printer devices put their bold strings.
    static std::string report_heading(std::string_view class_name, std::string_view instructor) {
        return "\n\n\t\t\t      TARVO STUDENT REPORT \n\n"
               "\t\t Class:  " +
               std::string(class_name) +
               "\n"
               "\t\t Instructor:  " +
               std::string(instructor) +
               "\n"
               "\t\t Printed on  " +
               std::string(printed_on) + "\n\n\n";
    }
};

TEST_F(StureportTest, TheFileReportStandsFourToALineUnderItsHeadings) {
    // /CLASS limits what is printed, not what is read: the progress text shows German's records
    // being read too, but no "Printing reports" line follows.
    testing::ToolRun result = run({"/FILE", "REPORT.TXT", "/CLASS", "French 1"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "Reading list of classes.\nReading student roll.\n"
              "French 1\n\tReading student records ...\n\tPrinting reports ...\n"
              "German\n\tReading student records ...\n");
    EXPECT_EQ(result.err, "get_students - no class for No Class\n");
    // read_dos_text turns CR LF into a plain line end and marks a lone LF, so this comparison also
    // fails if the report writes a bare LF.
    EXPECT_EQ(read_dos_text("REPORT.TXT"), "\n\v:H: TARVO Student Report, French 1 - $$$ \n\v:H\n" +
                                               report_heading("French 1", "Mme Roux") +
                                               french_students());
}

TEST_F(StureportTest, EachLaterClassOfTheFileStartsWithItsMark) {
    run({"/FILE", "REPORT.TXT"});
    // The title line between the two \v:H marks stands once, at the top of the file. A later class
    // gets the form feed and \x0f instead, then the same heading as the first.
    EXPECT_EQ(read_dos_text("REPORT.TXT"),
              "\n\v:H: TARVO Student Report, French 1 - $$$ \n\v:H\n" +
                  report_heading("French 1", "Mme Roux") + french_students() + "\f\x0f\n" +
                  report_heading("German", "Herr Braun") +
                  "\t EF - Eva Fox \n TARVO DE  \n        L1 1/ 1\n\n");
}

TEST_F(StureportTest, TheHpPrinterGetsPclBoldAndUnderlineAndPrinterLineEnds) {
    std::string printed = host_path("PRINTED").string();
    // dd copies its standard input to a host file, so the test can compare the exact bytes sent to
    // the printer; status=none keeps dd's own statistics quiet.
    testing::ToolRun result =
        run({"/HP", "/CLASS", "German"}, "", "dd of=" + printed + " status=none");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "get_students - no class for No Class\n");
    std::string eight = "        ";
    // Tabs arrive as eight blanks and line ends as CR LF. The PCL sequences take the place of the
    // blanks in report_heading: three tabs and six blanks become 24 + 5 blanks and the bold-on
    // sequence.
    EXPECT_EQ(read_file("PRINTED"),
              "\f\r\n\r\n" + eight + eight + eight +
                  "     \x1b(s3BTARVO STUDENT REPORT\x1b(s0B\r\n\r\n" + eight + eight +
                  "\x1b(s3B"
                  "Class:\x1b(s0B German\r\n" +
                  eight + eight + "\x1b(s3BInstructor:\x1b(s0B Herr Braun\r\n" + eight + eight +
                  "\x1b(s3BPrinted on \x1b(s0B" + std::string(printed_on) + "\r\n\r\n\r\n" + eight +
                  "\x1b(s3B"
                  "EF - Eva Fox\x1b(s0B\r\n" +
                  "\x1b&dDTARVO DE \x1b&d@\r\n" + "        L1 1/ 1\r\n\r\n");
}

TEST_F(StureportTest, TheLinePrinterStartsANewPageAfter63Lines) {
    std::string roll;
    for (int i = 0; i < 30; ++i)
        roll += "S" + std::to_string(i) + ":Student " + std::to_string(i) + ":C:DE\n";
    // All 30 students are in German and have no record file, so each takes three lines as Gus Hill
    // does. With the heading that makes 9 + 90 = 99 lines, one full page of 63 and 36 lines on the
    // next. French 1 has no students but still gets its page.
    write_dos_text("TARVO/TRANSACT/ROLL", roll);
    std::string printed = host_path("PRINTED").string();
    testing::ToolRun result = run({"/LINE"}, "", "dd of=" + printed + " status=none");
    EXPECT_EQ(result.status, 0);
    std::string bytes = read_file("PRINTED");
    std::vector<std::string> pages;
    std::istringstream split(bytes);
    // The text before the first form feed counts as a piece, so pages[0] is empty, pages[1] is
    // French 1, and pages[2] and pages[3] are German.
    for (std::string page; std::getline(split, page, '\f');) pages.push_back(page);
    // Both classes start with a form feed; German runs onto a second page.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0], "");
    // Counts CR LF pairs only; a lone LF, such as the one after the page heading, is not counted.
    auto line_ends = [](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2))
            ++count;
        return count;
    };
    EXPECT_EQ(pages[2].substr(0, 2), "\r\n");  // the first page of a class has no page heading
    // 63 lines are the nine of the heading and 54 for 18 whole students, so the next page opens
    // with a student's name rather than in the middle of an entry.
    EXPECT_EQ(line_ends(pages[2]), 63u);
    EXPECT_TRUE(pages[3].starts_with("\rTARVO Student Report, German - 2\r\n\n        S"))
        << pages[3];
    EXPECT_EQ(bytes.find('\t'), std::string::npos);
    EXPECT_EQ(bytes.find("\x1b"), std::string::npos);
}

TEST_F(StureportTest, APrinterCommandThatCannotStartAbortsTheReport) {
    // The roll message comes first in the error text because the roll is read before the printer
    // command is started.
    testing::ToolRun result = run({"/HP"}, "", "/nonexistent/printer -x");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "get_students - no class for No Class\n"
              "stureport: cannot start the printer command /nonexistent/printer -x: No such file "
              "or directory\n"
              "Report aborting!\n");
}

TEST_F(StureportTest, APrinterCommandThatFailsIsReported) {
    // The command false starts normally and exits with a failure status, so the error can only
    // come from checking how the command ended.
    testing::ToolRun result = run({"/3812"}, "", "false");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("the printer command false "), std::string::npos) << result.err;
    // "Report aborting!" and its line end are 17 characters; the text between the two checked
    // parts is left open.
    EXPECT_EQ(result.err.substr(result.err.size() - 17), "Report aborting!\n");
}

TEST_F(StureportTest, ThePlainScreenShowsTheReportWithoutProgress) {
    // German's 13 lines fit on one page of 22, so no prompt appears and no key is needed, not even
    // at the end of the report.
    testing::ToolRun result = run({"/CON", "/CLASS", "German"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "Reading list of classes.\nReading student roll.\n"
              "TARVO Student Report, German - 1\n" +
                  report_heading("German", "Herr Braun") +
                  "\t EF - Eva Fox \n TARVO DE  \n        L1 1/ 1\n\n");
}

TEST_F(StureportTest, EscAtTheScreenPromptEndsTheRunWithExitCodeZero) {
    // With no arguments the report goes to the plain screen, page by page.
    testing::ToolRun result = run({}, "\x1b");
    EXPECT_EQ(result.status, 0);
    // French 1 has 9 + 20 lines; the prompt comes after 22 of them.
    std::string expected =
        "Reading list of classes.\nReading student roll.\nTARVO Student Report, French 1 - 1\n";
    std::string text = report_heading("French 1", "Mme Roux") + french_students();
    std::size_t at = 0;
    // Each step moves at to just past the next line end. After 22 steps it is behind the nine
    // heading lines and the 13 lines of Ann and Carl, right before Gus Hill. The page title is not
    // among the 22.
    for (int line = 0; line < 22; ++line) at = text.find('\n', at) + 1;
    expected += text.substr(0, at) + "Press any key to continue - Esc to quit ";
    EXPECT_EQ(result.out, expected);
}

TEST_F(StureportTest, UsageErrorsAndMissingFilesAbort) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"/FILE"}, "stureport: /FILE needs a name after it\n"},
        {{"/HP", "/CLASS"}, "stureport: /CLASS needs a name after it\n"},
    };
    for (const Case& c : cases) {
        testing::ToolRun result = run(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(
            result.err,
            c.err +
                "usage: stureport [/CON | /ANSI | /LINE | /HP | /3812 | /FILE name] [/CLASS name]\n"
                "Report aborting!\n");
        // Empty output shows that the arguments are checked before any file is read, since reading
        // starts with a progress line.
        EXPECT_EQ(result.out, "");
    }
    // A directory in place of the report file makes the open fail. The steps from here on build on
    // each other: each one damages the same tree further, so their order matters.
    make_directory("OUT");
    testing::ToolRun unwritable = run({"/FILE", "OUT"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err,
              "get_students - no class for No Class\nCannot open file OUT - Access denied\nReport "
              "aborting!\n");

    fs::remove(host_path("TARVO/TRANSACT/ROLL"));
    testing::ToolRun no_roll = run({"/FILE", "R.TXT"});
    EXPECT_EQ(no_roll.status, 1);
    EXPECT_EQ(no_roll.err,
              "get_students - cannot open the roll file \\tarvo\\transact\\roll: File not found\n"
              "Report aborting!\n");
    // The roll is still missing here, yet the error names only the classes file, because the
    // classes are read first. Neither a line without colons nor one with empty fields makes a
    // class.
    write_dos_text("TARVO/TRANSACT/CLASSES", "no class\n::\n");
    testing::ToolRun no_class = run({"/FILE", "R.TXT"});
    EXPECT_EQ(no_class.err, "get_classes - no class in the classes file\nReport aborting!\n");
    fs::remove(host_path("TARVO/TRANSACT/CLASSES"));
    testing::ToolRun no_classes = run({"/FILE", "R.TXT"});
    EXPECT_EQ(no_classes.status, 1);
    EXPECT_EQ(no_classes.err,
              "get_classes - cannot open classes file: File not found\nReport aborting!\n");
    // All three runs aborted before reaching the report, so none may leave an empty R.TXT behind.
    EXPECT_FALSE(exists("R.TXT"));
}

TEST_F(StureportTest, AClassNamedByClassThatIsNotThereGivesNoReport) {
    // An unknown class name is not an error: the run ends with 0 and leaves no report file.
    testing::ToolRun result = run({"/FILE", "R.TXT", "/CLASS", "Latin"});
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(exists("R.TXT"));
}

// The screen writers on their own: a page is the heading and 22 lines.
class ScreenWriterTest : public ::testing::Test {
protected:
    std::string page_text(int first, int last) {
        std::string text;
        for (int i = first; i <= last; ++i) text += "L" + std::to_string(i) + "\n";
        return text;
    }
    std::string write_two_classes(stureport::Device device, std::string keys) {
        std::istringstream in(keys);
        std::ostringstream out, err;
        stureport::WriterContext context{out, err, [&in] { return in.get(); }, "", ""};
        auto writer = stureport::make_screen_writer(device, context);
        EXPECT_EQ(writer->start("T - "), stureport::WriteResult::go_on);
        EXPECT_EQ(writer->write(page_text(1, 30)), stureport::WriteResult::go_on);
        EXPECT_EQ(writer->start("U - "), stureport::WriteResult::go_on);
        EXPECT_EQ(writer->write("u\n"), stureport::WriteResult::go_on);
        return out.str();
    }
};

TEST_F(ScreenWriterTest, PlainPagesAndPrompts) {
    std::string prompt = "Press any key to continue - Esc to quit ";
    // Page numbers start again at 1 for the new title, and the last page ends without a prompt.
    EXPECT_EQ(write_two_classes(stureport::Device::plain_screen, "ab"),
              "T - 1\n" + page_text(1, 22) + prompt + "T - 2\n" + page_text(23, 30) + prompt +
                  "U - 1\nu\n");
}

TEST_F(ScreenWriterTest, AnsiPagesAndPrompts) {
    std::string prompt = "\x1b[25;0H\x1b[7mHit any key to continue - Esc to quit\x1b[0m ";
    auto heading = [](std::string title) { return "\x1b[0;0H\x1b[1m" + title + "\x1b[0m\n"; };
    // Each page starts by clearing the screen and going to the top for a bold title. The prompt is
    // placed on row 25 in reverse video, below the title and the 22 lines, and its wording differs
    // from the plain screen's.
    EXPECT_EQ(write_two_classes(stureport::Device::ansi_screen, "ab"),
              "\x1b[2J" + heading("T - 1") + page_text(1, 22) + prompt + "\x1b[2J" +
                  heading("T - 2") + page_text(23, 30) + prompt + "\x1b[2J" + heading("U - 1") +
                  "u\n");
}

TEST_F(ScreenWriterTest, EscOrNoKeyQuits) {
    // With no keys left, get returns the end-of-file value, which must count as quitting just as
    // Esc does; otherwise a run with closed input would page on unattended.
    for (std::string keys : {"\x1b", ""}) {
        std::istringstream in(keys);
        std::ostringstream out, err;
        stureport::WriterContext context{out, err, [&in] { return in.get(); }, "", ""};
        auto writer = stureport::make_screen_writer(stureport::Device::plain_screen, context);
        writer->start("T - ");
        EXPECT_EQ(writer->write(page_text(1, 30)), stureport::WriteResult::quit);
    }
}

}  // namespace
}  // namespace tarvo::tools
