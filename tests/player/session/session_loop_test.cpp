// A whole signed-in session on the test machine: sign-in, a lesson chosen in
// the menu and completed, the menu again, and Esc out of it.
#include <gtest/gtest.h>

#include "common/machine/keyboard.h"
#include "player/recorder/session_record.h"
#include "player/screen/windows.h"
#include "player/session/session.h"
#include "tests/player/session/session_fixture.h"

namespace tarvo::player {
namespace {

namespace keys = machine::keys;
using machine::Attribute;

class SessionLoopTest : public testing::InEachEdition<testing::SessionFixture> {};

INSTANTIATE_TEST_SUITE_P(BothEditions, SessionLoopTest, testing::both_editions(),
                         testing::edition_name);

TEST_P(SessionLoopTest, ALessonChosenInTheMenuRunsAndTheMenuComesBackMarked) {
    const std::string script = GetParam() == Edition::russian ? "RVERBS" : "VERBS";
    make_directory("TARVO/LAB1/UNIT2");
    write_dos_text("TARVO/LAB1/UNIT2/AAA.LSN", "#1\n? Q\n+ a\n");
    write_dos_text("TARVO/LAB1/UNIT2/" + script + ".LSN", "@ <NOD> <NOPR>\n#1\n? Q\n+ a\n");
    type_text("BEN");
    type_keys({keys::enter});
    // The menu at the lesson database: <UNIT2> only; into it.
    type_keys({keys::enter});
    // There: up, up, AAA, the lesson; from entry 1 two to the right.
    type_keys({keys::right, keys::right, keys::enter});
    type_text("a");
    type_keys({keys::enter, keys::space, keys::escape});
    // The menu again, in UNIT2: off the lesson, then Esc.
    type_keys({keys::left, keys::escape});
    run_signed_in_session(session);
    EXPECT_EQ(session.selected_lesson.directory, "\\TARVO\\LAB1\\UNIT2");
    EXPECT_EQ(session.selected_lesson.script, script);
    EXPECT_EQ(session.selected_lesson.text(), "\\TARVO\\LAB1\\UNIT2\\" + script);
    EXPECT_EQ(session.current_directory, "\\TARVO\\LAB1\\UNIT2");
    EXPECT_TRUE(lesson_completed(session.selected_lesson));
    // Entry 3 at window row 9, column 46: the completed lesson in its colour.
    EXPECT_EQ(presented_region(10, 47, 1, static_cast<int>(script.size())), script);
    EXPECT_EQ(presented_attribute(10, 47), colour(Attribute::underline_text));
    EXPECT_TRUE(find_window(WindowKind::menu_window)->shown);
    EXPECT_EQ(find_window(WindowKind::question_window), nullptr);
}

TEST_P(SessionLoopTest, ALessonLeftEarlyIsNotMarked) {
    const std::string script = GetParam() == Edition::russian ? "RLEFT" : "LEFT";
    write_dos_text("TARVO/LAB1/" + script + ".LSN", "@ <NOD> <NOPR>\n#1\n? Q\n+ a\n");
    type_text("BEN");
    type_keys({keys::enter});
    type_keys({keys::enter});  // the only lesson
    type_keys({keys::escape, testing::key_for_character('y')});
    type_keys({keys::escape});
    run_signed_in_session(session);
    EXPECT_EQ(session.selected_lesson.text(), "\\TARVO\\LAB1\\" + script);
    EXPECT_FALSE(lesson_completed(session.selected_lesson));
}

TEST_P(SessionLoopTest, TheMenuTextsOfTheEdition) {
    type_text("BEN");
    type_keys({keys::enter, keys::escape});
    run_signed_in_session(session);
    bool russian = GetParam() == Edition::russian;
    // An empty lesson database.
    const std::string no_lessons = russian ? "There are no Tarvo modules on this diskette."
                                           : "There are no Tarvo lessons in this directory.";
    EXPECT_EQ(presented_region(7, 9, 1, static_cast<int>(no_lessons.size())), no_lessons);
    EXPECT_EQ(presented_region(23, 0, 1, 80),
              russian
                  ? "          Move cursor with white arrow keys    │  [Esc] key to exit TARVO"
                    "       "
                  : "          Move cursor with white arrow keys      │  [Esc] key to exit TARVO"
                    "     ");
    EXPECT_EQ(presented_region(4, 31, 1, 18), "F2 - Change colors");
}

}  // namespace
}  // namespace tarvo::player
