// A lesson saved in UTF-8 is judged in the edition's bytes: its accented
// letters are the ones the student types.
#include <gtest/gtest.h>

#include "player/exercise/run_task.h"
#include "player/recorder/capture_list.h"
#include "tests/harness/lesson_fixture.h"

namespace tarvo::testing {
namespace {

using namespace player;

class Utf8LessonTest : public LessonFixture {
protected:
    // The judgement of each answer typed into the task `schön` of NOACC.
    std::vector<bool> judged(std::initializer_list<std::string_view> answers) {
        for (std::string_view text : answers) answer(text);
        TaskRecord* task =
            open("LOG\n@ <NOD> <NOPR> <MAX 9>\n#1 <NOA>\n? Sch\xC3\xB6n?\n+ sch\xC3\xB6n\n- x\n");
        EXPECT_NE(task, nullptr);
        if (task) run_task(session, *task);
        std::vector<bool> right;
        for (const CapturedAnswerText& c : captured_answers()) right.push_back(c.right != 0);
        return right;
    }
};

TEST_F(Utf8LessonTest, NoAccTaskTakesTheLetterWithAndWithoutItsAccent) {
    // ö typed on the terminal arrives as byte 94 (code page 437).
    EXPECT_EQ(judged({"x", "sch\x94n"}), (std::vector<bool>{false, true}));
}

TEST_F(Utf8LessonTest, NoAccTaskTakesTheBareLetter) {
    EXPECT_EQ(judged({"schon"}), (std::vector<bool>{true}));
}

}  // namespace
}  // namespace tarvo::testing
