// The batch tools on laboratories full of junk: record files of random
// fields, separators and bytes. Every tool ends with its status, never
// crashes and never reads past a buffer (the sanitizer build proves it).

#include <random>
#include <sstream>
#include <string>

#include "common/host/tool_start.h"
#include "tests/tools/tools_fixture.h"
#include "tools/capupdate/capupdate.h"
#include "tools/qtally/qtally.h"
#include "tools/recupdate/recupdate.h"
#include "tools/stureport/stureport.h"

namespace tarvo::testing {
namespace {

// The generator goes by reference through both helpers, so every file takes the next draws of one
// sequence: one more file or draw changes all the junk after it.
class ToolsRobustnessTest : public ToolsFixture {
protected:
    // Lines made of the pieces record files are built from, and some noise.
    std::string junk_text(std::mt19937& random) {
        // Well-formed fragments stand beside broken ones so that some junk can get past a first
        // check. CR LF is listed twice, so it is drawn 2 times in 28, twice as often as any other
        // piece.
        static const char* pieces[] = {":",
                                       ",",
                                       "/",
                                       "\\",
                                       "\\TARVO\\C1\\L1",
                                       "\\TARVO\\",
                                       "..",
                                       "S1",
                                       "S2",
                                       "LOG",
                                       "Mon Dec 21 10:00:00 2026",
                                       "12",
                                       "-3",
                                       "99999999999",
                                       " ",
                                       "\t",
                                       "#1",
                                       "+yes",
                                       "?",
                                       "*",
                                       "\r\n",
                                       "\r\n",
                                       "\n",
                                       "\x01",
                                       "\xff",
                                       "C1",
                                       "CLASS1",
                                       "L1"};
        std::string text;
        // From 0 to 59 pieces, joined with nothing between them: 0 gives an empty file, and "12"
        // followed by "-3" reads "12-3".
        int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        return text;
    }

    // L1.LSN matches the piece \TARVO\C1\L1, and the RECORDS files match S1 and S2, so junk can
    // refer to files that exist.
    void make_junk_lab(std::mt19937& random) {
        write_file("TARVO/TRANSACT/ROLL", junk_text(random));
        write_file("TARVO/TRANSACT/CLASSES", junk_text(random));
        write_file("TARVO/C1/L1.LSN", junk_text(random));
        for (const char* name : {"A1.REC", "B2.REC", "S1.REC", "A1.CAP", "B2.CAP"}) {
            write_file(std::string("TARVO/TRANSACT/") + name, junk_text(random));
        }
        for (const char* name : {"S1", "S2"}) {
            write_file(std::string("TARVO/RECORDS/") + name, junk_text(random));
        }
        make_directory("TARVO/CAPTURE/C1");
        write_file("TARVO/CAPTURE/C1/L1", junk_text(random));
    }
};

TEST_F(ToolsRobustnessTest, EveryToolEndsWithItsStatusOnJunk) {
    // The fixed seed, with plain remainders instead of a library distribution, gives the same
    // draws on each run and platform, so a failing round can be repeated.
    std::mt19937 random(77);
    for (int round = 0; round < 60; ++round) {
        make_junk_lab(random);
        std::ostringstream out, err;
        // The tools share one directory, so each meets what the ones before it left as well as the
        // junk.
        int recupdate = tools::run_recupdate({}, out, err);
        int capupdate = tools::run_capupdate({}, out, err);
        std::istringstream no_keys;
        tools::StureportOptions options;
        // With no key here and an empty stream above, the run has no console to wait for.
        options.read_key = [] { return -1; };
        int stureport = tools::run_stureport({"/FILE", "REPORT.TXT"}, options, no_keys, out, err);
        std::istringstream answers("\\TARVO\\C1\\L1.LSN\nTALLY.TXT\n");
        int qtally = tools::run_qtally({}, answers, out);
        for (int status : {recupdate, capupdate, stureport, qtally}) {
            // Both statuses pass, since whether junk is refused depends on the draw. EXPECT lets
            // the later rounds go on after a failure.
            EXPECT_TRUE(status == 0 || status == 1) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace tarvo::testing

namespace tarvo::testing {
namespace {

// Outside a laboratory tree a program says which directory is missing
// before it does anything else.
TEST_F(ToolsFixture, AProgramOutsideALaboratoryNamesTheMissingDirectory) {
    struct Case {
        std::vector<std::string> needs;
        bool in_laboratory;
    };
    // The second case puts a directory that exists before the missing one, so naming simply the
    // first in the list would fail.
    const Case cases[] = {
        {{"\\tarvo\\transact", "\\tarvo\\records"}, true},
        {{"\\tarvo\\transact", "\\tarvo\\nowhere"}, false},
        {{"\\elsewhere"}, false},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        bool found = machine::in_laboratory("recupdate", c.needs);
        // Ends the capture before the checks, so that the next case can begin its own.
        std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(found, c.in_laboratory) << c.needs.back();
        if (c.in_laboratory) {
            EXPECT_EQ(told, "");
        } else {
            // back() is the expected name because the missing directory is last in both failing
            // cases; a new case must keep that order.
            EXPECT_NE(told.find("is not a TARVO laboratory: it has no " + c.needs.back() +
                                " directory.\nStart recupdate in the laboratory's root "
                                "directory, or give --drive O=DIR.\n"),
                      std::string::npos)
                << told;
        }
    }
}

}  // namespace
}  // namespace tarvo::testing
