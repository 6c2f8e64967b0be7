// qtally: the capture report in its full and brief forms, and its dialogue.
#include "tools/qtally/qtally.h"

#include <sstream>
#include <string>
#include <vector>

#include "common/records/dos_text.h"
#include "tests/tools/tools_fixture.h"
#include "tools/qtally/capture_report.h"

namespace tarvo::tools {
namespace {

// Used by the dialogue tests and the report tests alike. The lines before the first '#' are a
// header that the report leaves out, T1 has directions and an answer, and T2 carries an option on
// its task line.
constexpr std::string_view script =
    "C Lesson one\nLOG\n#T1\n!Directions\n?Say yes\n+yes\n#T2 <NOSC>\n?Say no\n#T3\n?Last\n";
// T2 has no section, so the report must pass over it and still find T3. The '#' inside "yo #1"
// must not be taken for the start of a section.
constexpr std::string_view lesson_capture = "#T1\n+:AB:yes\n-:CD:yo #1\n#T3\n-:AB:x\n";

// Lays out one lesson with its capture file. The capture path is made from the lesson path:
// \TARVO\C1\L1.LSN belongs to \TARVO\CAPTURE\C1\L1, without the extension.
class QtallyTest : public testing::ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        write_dos_text("TARVO/C1/L1.LSN", script);
        make_directory("TARVO/CAPTURE/C1");
        write_dos_text("TARVO/CAPTURE/C1/L1", lesson_capture);
    }
    // `typed` holds the whole dialogue, one answer to a line; where it ends, the tool reads the
    // end of input. run_qtally has a single output stream, so the error text of the result is left
    // empty.
    testing::ToolRun run(std::string typed, std::vector<std::string> arguments = {}) {
        std::istringstream in(typed);
        std::ostringstream out;
        int status = run_qtally(arguments, in, out);
        return {status, out.str(), ""};
    }
};

TEST_F(QtallyTest, TheFullReportListsEachTaskWithItsTextAndResponses) {
    testing::ToolRun result = run("\\TARVO\\C1\\L1.LSN\nREPORT.TXT\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Tarvo file path and name:\nCapture report file name:\n");
    // The path and an empty line open the report. Two empty lines follow the responses of T1, but
    // T2 has none and T3 comes directly after it. The last task gets no empty lines either.
    EXPECT_EQ(read_dos_text("REPORT.TXT"),
              "\\TARVO\\C1\\L1.LSN\n\n"
              "#T1\n!Directions\n?Say yes\n+yes\n+:AB:yes\n-:CD:yo #1\n\n\n"
              "#T2 <NOSC>\n?Say no\n"
              "#T3\n?Last\n-:AB:x\n");
}

TEST_F(QtallyTest, CouldNotOpenEndsTheDialogue) {
    // A directory of this name makes opening the report file fail.
    make_directory("OUT");
    struct Case {
        std::string typed, out;
    };
    // Six characters, the length of "\TARVO", are cut from the front of the typed path. From
    // "O:\TARVO\C1\L1.LSN" that takes "O:\TAR" and leaves "VO\C1\L1" to follow \TARVO\CAPTURE.
    // With no input the path is empty, hence the two spaces in the last message.
    const Case cases[] = {
        {"\\TARVO\\C1\\NONE.LSN\n",
         "Tarvo file path and name:\nCouldn't open \\TARVO\\C1\\NONE.LSN file"},
        // A drive letter shifts the cut: the capture path is wrong.
        {"O:\\TARVO\\C1\\L1.LSN\n",
         "Tarvo file path and name:\nCouldn't open \\TARVO\\CAPTUREVO\\C1\\L1 file"},
        {"\\TARVO\\C1\\L1.LSN\nOUT\n",
         "Tarvo file path and name:\nCapture report file name:\nCouldn't open OUT file"},
        {"", "Tarvo file path and name:\nCouldn't open  file"},
    };
    for (const Case& c : cases) {
        testing::ToolRun result = run(c.typed);
        // The status is 0 even when a file could not be opened; the message in the output is the
        // sole sign.
        EXPECT_EQ(result.status, 0) << c.typed;
        EXPECT_EQ(result.out, c.out) << c.typed;
    }
}

// The usage is given without any prompt, and the empty input is not asked for an answer.
TEST_F(QtallyTest, AnyArgumentGivesTheUsage) {
    testing::ToolRun result = run("", {"x"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "\nusage: Type QTALLY at DOS prompt\n");
}

TEST(CaptureReportTest, FormsAndOrders) {
    struct Case {
        std::string_view name, script, capture;
        bool full_form;
        std::string_view report;
    };
    // The brief form keeps task lines and responses and drops the task text. Capture sections are
    // matched in one forward pass: with sections T2, T1, T3 the script's T1 finds nothing, T2
    // takes its section, and the T1 section then stands in the way of T3. A capture of a bare '#'
    // gives T1 no responses but still the two empty lines.
    const Case cases[] = {
        {"brief form", script, lesson_capture, false,
         "P\n\n#T1\n+:AB:yes\n-:CD:yo #1\n\n\n#T2 <NOSC>\n#T3\n-:AB:x\n"},
        {"a # in the header starts the first task", "C Lesson #1\n?q\n#T1\n",
         "#1\n+:A:a\n#T1\n-:A:b\n", true, "P\n\n#1\n?q\n+:A:a\n\n\n#T1\n-:A:b\n"},
        {"sections out of script order are left out", "#T1\n#T2\n#T3\n",
         "#T2\n+:A:2\n#T1\n+:A:1\n#T3\n+:A:3\n", true, "P\n\n#T1\n#T2\n+:A:2\n\n\n#T3\n"},
        {"a capture file ending at a #", "#T1\n#T2\n", "#", true, "P\n\n#T1\n\n\n#T2\n"},
        {"no task line", "just text\n", "#T1\n+:A:1\n", true, "P\n\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qtally::capture_report("P", c.script, c.capture, c.full_form), c.report)
            << c.name;
    }
}

// The lesson capture file read in pieces of any size gives the report read whole.
TEST(CaptureReportTest, PiecesOfTheCaptureFileMakeTheSameReport) {
    const std::string_view captures[] = {lesson_capture, "#T1\n+:A:a\n#T2\n", "#",
                                         "no heading\n+:A:1", "#T2\n-:B:long answer #2\n"};
    for (std::string_view capture : captures) {
        std::string whole = qtally::capture_report("P", script, capture, true);
        // Pieces this small split headings, names and line ends, so the reader has to carry an
        // unfinished line from one piece to the next.
        for (std::size_t size : {1, 2, 3, 5}) {
            std::size_t at = 0;
            // A source appends its next piece to `text` and returns false when nothing is left.
            // `at` may run past the end, so it is limited first: substr throws for a start beyond
            // the size.
            qtally::CaptureSource pieces = [&](std::string& text) {
                std::string_view piece = capture.substr(std::min(at, capture.size()), size);
                text += piece;
                at += size;
                return !piece.empty();
            };
            std::string report;
            qtally::capture_report("P", script, pieces, true,
                                   [&report](std::string_view text) { report += text; });
            EXPECT_EQ(report, whole) << "pieces of " << size << " of \"" << capture << "\"";
        }
    }
}

// The report made from the lesson capture file's bytes, in pieces of any
// size, is the report of its text written as DOS text, whatever odd line
// ends or Ctrl-Z the bytes hold.
TEST(CaptureReportTest, TheBytesOfTheCaptureFileMakeTheReportOfItsText) {
    const std::string_view captures[] = {
        "#T1\r\n+:AB:yes\r\n-:CD:yo #1\r\n#T3\r\n-:AB:x\r\n",
        "#T1\n+:A:lone line feeds\n-:B:x\r\n#T3\n+:C:y",
        "#T1\r\r\n+:A:a carriage return\r alone\r\r\n#T3\r\n-:B:z\r",
        "#T1\r\n+:A:before the end\r\n\x1a#T3\r\n+:B:after it\r\n",
        "#T2 <NOSC>\r\n+:A:b\r\n#",
        "#T1\r\n\r\n#T3\r\n+:A:#T1\r\n"};
    for (std::string_view bytes : captures) {
        // The expected bytes take the long way: the whole file to text, the report of that text,
        // and the result back to DOS text.
        std::string expected = records::to_dos_text(
            qtally::capture_report("P", script, records::from_dos_text(std::string(bytes)), true));
        // The last size is larger than any of the captures, so it gives the whole file in one
        // piece.
        for (std::size_t size : {1, 2, 3, 7, 1000}) {
            std::size_t at = 0;
            qtally::CanonicalDosText canonical;
            // The canonical form may hold bytes back, so a piece can add nothing to `text`. The
            // loop then reads on, because returning false would end the capture too early. Growth
            // is tested before `more`, so that text added by the final piece is still delivered.
            qtally::CaptureSource pieces = [&](std::string& text) {
                for (;;) {
                    std::string_view piece = bytes.substr(std::min(at, bytes.size()), size);
                    at += size;
                    if (piece.empty()) return false;
                    std::size_t before = text.size();
                    bool more = canonical.add(piece, text);
                    if (text.size() != before) return true;
                    if (!more) return false;
                }
            };
            std::string report;
            // The report arrives through two functions: text that still needs DOS line ends, and
            // bytes that are in DOS form already. Both append to one string, which keeps the parts
            // in order.
            qtally::capture_report_from_dos_text(
                "P", script, pieces, true,
                [&report](std::string_view text) { report += records::to_dos_text(text); },
                [&report](std::string_view dos) { report += dos; });
            EXPECT_EQ(report, expected) << "pieces of " << size << " of \"" << bytes << "\"";
        }
    }
}

}  // namespace
}  // namespace tarvo::tools
