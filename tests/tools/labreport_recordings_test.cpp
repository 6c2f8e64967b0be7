// labreport's links to the spoken answers: every complete recording found by
// the student, lesson and task inside it, grouped by class and student, with
// a link relative to the page; a file cut short or not a recording is left out.
#include <gtest/gtest.h>

#include "common/records/recording_file.h"
#include "tests/tools/tools_fixture.h"
#include "tools/labreport/analysis.h"
#include "tools/labreport/lab_data.h"
#include "tools/labreport/recordings.h"

namespace tarvo::tools {
namespace {

using namespace labreport;

class LabreportRecordingsTest : public testing::ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        write_dos_text("TARVO/TRANSACT/ROLL",
                       "AB:Ann Berg:C1:K1\nABBA:Abba Lund:C1:K1\nGH:Gus Holm:C2:K2\n");
        write_dos_text("TARVO/TRANSACT/CLASSES", "Class One:Ms Lind:K1\nClass Two:Mr Ek:K2\n");
        make_directory("TARVO/C1");
        write_dos_text("TARVO/C1/L1.LSN", "#say\n? <SPEAK 5>Say it\n");
    }
    void take(const std::string& name, const records::RecordingTags& tags) {
        write_file("TARVO/SPOKEN/" + name, records::make_recording_file(tags, 8000, 1, {1, 2, 3}));
    }
};

TEST_F(LabreportRecordingsTest, TakesAreFoundByWhatTheyNameAndLinkedFromThePage) {
    // Two students whose IDs share their first characters, the same task.
    take("AB1F00.WAV", {"AB", "\\TARVO\\C1\\L1", "say"});
    take("ABBA1F00.WAV", {"ABBA", "\\TARVO\\C1\\L1", "say"});
    take("GH1F00.WAV", {"GH", "\\TARVO\\C1\\L1", "say"});
    take("ZZ1F00.WAV", {"ZZ", "\\TARVO\\C1\\L1", "say"});
    std::string cut = records::make_recording_file({"AB", "\\TARVO\\C1\\L1", "say"}, 8000, 1,
                                                   std::vector<std::int16_t>(100, 5));
    write_file("TARVO/SPOKEN/AB1F01.WAV", cut.substr(0, cut.size() - 10));
    write_file("TARVO/SPOKEN/NOTES.WAV", "not a recording");

    Lab tree = read_lab();
    std::vector<RecordingLink> links =
        find_recordings(tree, (lab() / "REPORTS" / "page.html").string());
    ASSERT_EQ(links.size(), 4u);
    struct Expected {
        const char* class_name;
        const char* student;
        const char* file;
    };
    const Expected expected[] = {{"", "ZZ", "ZZ1F00.WAV"},
                                 {"Class One", "AB", "AB1F00.WAV"},
                                 {"Class One", "ABBA", "ABBA1F00.WAV"},
                                 {"Class Two", "GH", "GH1F00.WAV"}};
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].class_name, expected[i].class_name) << i;
        EXPECT_EQ(links[i].student_id, expected[i].student) << i;
        EXPECT_EQ(links[i].file_name, expected[i].file) << i;
        EXPECT_EQ(links[i].href, std::string("../TARVO/SPOKEN/") + expected[i].file) << i;
        EXPECT_EQ(links[i].task_name, "say");
    }
    EXPECT_EQ(links[1].student_name, "Ann Berg");

    std::string html = recordings_html(links, machine::CharacterSet::cp437);
    EXPECT_NE(html.find("<h3>Class One</h3>\n<p>AB Ann Berg</p>"), std::string::npos) << html;
    EXPECT_NE(html.find("<audio controls preload=\"metadata\" src=\"../TARVO/SPOKEN/GH1F00.WAV\""),
              std::string::npos)
        << html;
    EXPECT_EQ(recordings_html({}, machine::CharacterSet::cp437), "");
}

// A speaking task's captured responses name the take: they are counted, and
// never judged against patterns the task does not have.
TEST_F(LabreportRecordingsTest, RecordedResponsesAreNeitherUnmatchedNorRejudged) {
    make_directory("TARVO/CAPTURE/C1");
    write_dos_text("TARVO/CAPTURE/C1/L1", "#say\n+:AB:<RECORDED AB1F00.WAV>\n+:GH:<RECORDED>\n");
    Lab tree = read_lab();
    const Lesson* lesson = nullptr;
    for (const Lesson& each : tree.lessons) {
        if (each.path == "\\TARVO\\C1\\L1") lesson = &each;
    }
    ASSERT_NE(lesson, nullptr);
    ScriptJudge judge(lesson->script, player::Edition::general);
    LessonAnalysis analysis = analyse_lesson(*lesson, tree.students, {}, judge);
    ASSERT_EQ(analysis.tasks.size(), 1u);
    EXPECT_EQ(analysis.tasks[0].responses, 2);
    EXPECT_EQ(analysis.tasks[0].right_responses, 2);
    EXPECT_TRUE(analysis.tasks[0].unmatched.empty());
    EXPECT_TRUE(rejudge(*lesson, judge, nullptr).empty());
}

}  // namespace
}  // namespace tarvo::tools
