// Lessons saved in UTF-8, as Linux editors save them, played by the real
// editions in a real terminal: the accented and Cyrillic letters show as
// written and an answer typed on the terminal is judged as the author meant.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/temp_lab.h"
#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

struct Utf8Case {
    const char* program;
    const char* lesson;    // UTF-8, "\n" line ends
    const char* question;  // as the terminal shows it
    const char* typed;     // UTF-8, as the terminal sends it
    const char* feedback;
};

const Utf8Case cases[] = {
    {"player",
     "@ <NOD> <NOPR>\n#1 <NOA>\n? Wie sagt man beautiful? (schön)\n+ schön ;Richtig: schön.\n",
     "Wie sagt man beautiful? (schön)", "schön", "Richtig: schön."},
    // NOACC: the letter without its accent is right too.
    {"player",
     "@ <NOD> <NOPR>\n#1 <NOA>\n? Wie sagt man beautiful? (schön)\n+ schön ;Richtig: schön.\n",
     "Wie sagt man beautiful? (schön)", "schon", "Richtig: schön."},
    {"rplayer", "@ <NOD> <NOPR>\n#1\n? Как по-русски yes?\n+ да ;Верно!\n", "Как по-русски yes?",
     "да", "Верно!"},
};

class Utf8LessonEndToEnd : public ::testing::TestWithParam<Utf8Case> {
protected:
    void SetUp() override { ASSERT_TRUE(lab.made()); }
    TempLab lab;
};

TEST_P(Utf8LessonEndToEnd, TheAnswerTypedAsWrittenIsJudgedRight) {
    const Utf8Case& c = GetParam();
    lab.write_dos_text("UTF8.LSN", c.lesson);
    TmuxSession session(lab.command(built_program(c.program), {"UTF8.LSN"}));
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.wait_for_text(c.question)) << session.last_screen();
    session.send_text(c.typed);
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text(c.feedback)) << session.last_screen();
    EXPECT_TRUE(session.wait_for_text("Press any key to receive score")) << session.last_screen();
}

INSTANTIATE_TEST_SUITE_P(Editions, Utf8LessonEndToEnd, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Utf8Case>& info) {
                             return std::string(info.param.program) + "_" +
                                    std::to_string(info.index);
                         });

}  // namespace
}  // namespace tarvo::testing
