// labreport's pass rate against the score summaries': each script is played
// in signed-in sessions by five students, the sessions' records merged by
// recupdate, and labreport counts the passes as the summaries decided them.
// Of the 4 tasks, S1 to S4 get 1 to 4 right at the first try (25, 50, 75
// and 100 %); S5 gets two at the first try and one at the second: a weighted
// score of 2.5, 62.5 %, which the permanent record keeps as 2/4.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/machine/clock.h"
#include "common/machine/keyboard.h"
#include "lesson/edition.h"
#include "player/base/session.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/session_record.h"
#include "player/session/session.h"
#include "tests/harness/lesson_fixture.h"
#include "tools/labreport/analysis.h"
#include "tools/labreport/lab_data.h"
#include "tools/recupdate/recupdate.h"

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

class LabreportPassMarkTest : public LessonFixture {
protected:
    void SetUp() override {
        LessonFixture::SetUp();
        machine_.clock->set_calendar(0);
        machine_.clock->set_calendar(1000000 - machine::calendar_time());
    }

    // One signed-in session of `id` playing \TARVO\C1\L1 with the keys
    // already typed; the summary's verdict.
    bool session(const std::string& id) {
        player::reset_recorder();
        player::Session state;
        state.single_lesson_mode = false;
        state.student_id = id;
        state.log_answers = false;
        state.current_drive = "O:";
        state.current_directory = "\\TARVO\\C1";
        state.recording_on = player::open_session_record(state);
        EXPECT_TRUE(state.recording_on);
        state.selected_lesson = {"\\TARVO\\C1", "L1"};
        state.current_lesson = "L1";
        bool passed = player::run_lesson(state, "L1") == 1;
        player::close_session_record();
        return passed;
    }
};

TEST_F(LabreportPassMarkTest, PassRateIsTheScoreSummariesOne) {
    struct Case {
        const char* what;
        std::string script;
        int pass_mark;  // worked out from the player's SET rules
        int passed;     // of S1 to S5
    };
    const Case cases[] = {
        // A comment line is skipped by the loader: the default 70 holds.
        {"comment", lesson("", "; next term <SET PASS 50>\n", "?Say yes"), 70, 2},
        // A `!` line before the first task line is no task's directions.
        {"header directions", lesson("!<SET PASS 50>\n", "", "?Say yes"), 70, 2},
        // Keywords are upper case: the directive is shown as it stands.
        {"lower case", lesson("", "?<set pass 50>\n", "?Say yes"), 70, 2},
        // The third task's question changes the mark set by the first.
        {"mid-lesson", lesson("", "!<SET PASS 80>\n", "?<SET PASS 50>Say yes"), 50, 4},
        // A value above 99 stores 0: every student passes.
        {"above 99", lesson("", "!<SET PASS 100>\n", "?Say yes"), 0, 5},
        // A relative value: 70 - 20.
        {"relative", lesson("", "", "?<SET PASS -20>Say yes"), 50, 4},
        // S5's 2.5 of 4 passes 60 % (250 >= 240) though the record's 2/4
        // does not: the summary's verdict is in the student's log.
        {"weighted score", lesson("", "!<SET PASS 60>\n", "?Say yes"), 60, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(host_path("TARVO"));
        for (const char* directory :
             {"TARVO/TRANSACT/LOGFILES", "TARVO/RECORDS/ERRORS", "TARVO/CAPTURE", "TARVO/C1"}) {
            make_directory(directory);
        }
        write_dos_text("TARVO/C1/L1.LSN", c.script);
        std::string roll;
        int summaries_passed = 0;
        for (int student = 1; student <= 5; ++student) {
            int right = student <= 4 ? student : 2;
            for (int task = 1; task <= 4; ++task) {
                if (task <= right) {
                    answer("yes");
                } else if (student == 5 && task == 3) {
                    answer("x");
                    answer("yes");
                } else {
                    answer("x");
                    type_keys({keys::function_key(6)});  // give up
                }
            }
            type_keys({keys::space, keys::escape});
            std::string id = "S" + std::to_string(student);
            summaries_passed += session(id);
            roll += id + ":Student " + id + ":C1:K1\n";
        }
        EXPECT_EQ(summaries_passed, c.passed);
        write_dos_text("TARVO/TRANSACT/ROLL", roll);
        std::ostringstream out, err;
        ASSERT_EQ(tools::run_recupdate({}, out, err), 0) << err.str();
        EXPECT_EQ(read_file("TARVO/RECORDS/S5"), "\\TARVO\\C1\\L1:1000000,2/4\r\n");

        Lab lab = read_lab();
        ASSERT_EQ(lab.lessons.size(), 1u);
        EXPECT_EQ(lab.lessons[0].script.pass_mark, c.pass_mark);
        ScriptJudge judge(lab.lessons[0].script, player::Edition::general);
        LessonAnalysis analysis = analyse_lesson(lab.lessons[0], lab.students, {}, judge);
        EXPECT_EQ(analysis.students_scored, 5);
        EXPECT_EQ(analysis.students_passed, summaries_passed);
    }
}

}  // namespace
}  // namespace tarvo::testing
