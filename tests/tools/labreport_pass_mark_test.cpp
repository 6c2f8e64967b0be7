// labreport's pass rate against the score summaries': each script is played
// by four students who get 1, 2, 3 and 4 of its 4 tasks right at the first
// try (25, 50, 75 and 100 %), and labreport counts the passes from their
// permanent records as the summaries decided them.
#include <gtest/gtest.h>

#include <string>

#include "common/machine/keyboard.h"
#include "tests/harness/lesson_fixture.h"
#include "tools/labreport/analysis.h"
#include "tools/labreport/lab_data.h"

namespace tarvo::testing {
namespace {

namespace keys = machine::keys;
using namespace tools::labreport;

// Four tasks; no praise and no D window, so the only pop-up is the summary.
std::string lesson(std::string_view header, std::string_view first_task_lines,
                   std::string_view third_question) {
    std::string script = "C Pass marks\n@ <NOD> <NOPR>\n" + std::string(header);
    for (int task = 1; task <= 4; ++task) {
        script += "#T" + std::to_string(task) + "\n";
        if (task == 1) script += first_task_lines;
        script += task == 3 ? std::string(third_question) : std::string("?Say yes");
        script += "\n+yes\n";
    }
    return script;
}

class LabreportPassMarkTest : public LessonFixture {};

TEST_F(LabreportPassMarkTest, PassRateIsTheScoreSummariesOne) {
    struct Case {
        const char* what;
        std::string script;
        int pass_mark;  // worked out from the player's SET rules
        int passed;     // of 25, 50, 75 and 100 %
    };
    const Case cases[] = {
        // A comment line is skipped by the loader: the default 70 holds.
        {"comment", lesson("", "; next term <SET PASS 50>\n", "?Say yes"), 70, 2},
        // A `!` line before the first task line is no task's directions.
        {"header directions", lesson("!<SET PASS 50>\n", "", "?Say yes"), 70, 2},
        // Keywords are upper case: the directive is shown as it stands.
        {"lower case", lesson("", "?<set pass 50>\n", "?Say yes"), 70, 2},
        // The third task's question changes the mark set by the first.
        {"mid-lesson", lesson("", "!<SET PASS 80>\n", "?<SET PASS 50>Say yes"), 50, 3},
        // A value above 99 stores 0: every student passes.
        {"above 99", lesson("", "!<SET PASS 100>\n", "?Say yes"), 0, 4},
        // A relative value: 70 - 20.
        {"relative", lesson("", "", "?<SET PASS -20>Say yes"), 50, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int summaries_passed = 0;
        std::string roll, records_of[4];
        for (int right = 1; right <= 4; ++right) {
            for (int task = 1; task <= 4; ++task) {
                if (task <= right) {
                    answer("yes");
                } else {
                    answer("x");
                    type_keys({keys::function_key(6)});  // give up
                }
            }
            type_keys({keys::space, keys::escape});
            summaries_passed += play(c.script);
            std::string id = "S" + std::to_string(right);
            roll += id + ":Student " + id + ":C1:K1\n";
            make_directory("TARVO/RECORDS");
            write_dos_text("TARVO/RECORDS/" + id,
                           "\\TARVO\\C1\\L1:1000," + std::to_string(right) + "/4\n");
        }
        EXPECT_EQ(summaries_passed, c.passed);

        make_directory("TARVO/TRANSACT");
        make_directory("TARVO/C1");
        write_dos_text("TARVO/TRANSACT/ROLL", roll);
        write_dos_text("TARVO/C1/L1.LSN", c.script);
        Lab lab = read_lab();
        ASSERT_EQ(lab.lessons.size(), 1u);
        EXPECT_EQ(lab.lessons[0].script.pass_mark, c.pass_mark);
        ScriptJudge judge(lab.lessons[0].script, player::Edition::general);
        LessonAnalysis analysis = analyse_lesson(lab.lessons[0], lab.students, {}, judge);
        EXPECT_EQ(analysis.students_scored, 4);
        EXPECT_EQ(analysis.students_passed, summaries_passed);
    }
}

}  // namespace
}  // namespace tarvo::testing
