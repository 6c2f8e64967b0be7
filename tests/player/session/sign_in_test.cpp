// The banner screen and the ID field of the student's sign-in, in both editions.
#include "player/session/sign_in.h"

#include <gtest/gtest.h>

#include "common/machine/keyboard.h"
#include "common/records/record_paths.h"
#include "player/screen/windows.h"
#include "player/session/session.h"
#include "tests/player/session/session_fixture.h"

namespace tarvo::player {
namespace {

namespace keys = machine::keys;
using testing::key_for_character;

// The TEST_P bodies below run with GetParam() as the edition. Keys go into the test keyboard
// before the call that reads them, so a test queues its whole dialogue first and then runs
// sign_in, read_id or start_session. The IDs come from the roll book that SessionFixture::SetUp
// writes.
class SignInTest : public testing::InEachEdition<testing::SessionFixture> {
protected:
    bool russian() const { return GetParam() == Edition::russian; }
    // Row checks count from this row, because the prompt stands two rows higher in the Russian
    // edition.
    int prompt_row() const { return russian() ? 20 : 22; }
};

// Without this instantiation googletest has no parameter values, and the TEST_P bodies would not
// run.
INSTANTIATE_TEST_SUITE_P(BothEditions, SignInTest, testing::both_editions(), testing::edition_name);

TEST_P(SignInTest, TheBannerEndsWithThePromptAtColumnThirtyEight) {
    WindowRecord* banner = show_banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->cursor_row, prompt_row());
    // 28 blanks plus the 10 characters of "TARVO ID: " put the cursor at column 38, the first cell
    // of the field.
    EXPECT_EQ(banner->cursor_col, 38);
    // Three tabs and four blanks: the prompt starts at column 28.
    EXPECT_EQ(region(prompt_row(), 0, 1, 40), std::string(28, ' ') + "TARVO ID: " + "  ");
    // Seven rows of block letters from row 3, two empty rows after them.
    for (int row = 3; row < 10; ++row) {
        EXPECT_NE(region(row, 0, 1, 80).find('*'), std::string::npos) << row;
    }
    EXPECT_EQ(region(10, 0, 2, 80).find('*'), std::string::npos);
    // The version line on row 13 after three tabs.
    EXPECT_EQ(region(13, 24, 1, 40).substr(0, 33), russian() ? "  Russian TARVO - D, version 2.23"
                                                             : "TARVO lesson player, version 2.51");
    // The row above the prompt is the empty one after the maker's lines.
    EXPECT_EQ(region(prompt_row() - 1, 0, 1, 80), std::string(80, ' '));
    // Text must stand here, or the empty row checked above could just mean that the maker's lines
    // are missing.
    EXPECT_NE(region(prompt_row() - 2, 0, 1, 80), std::string(80, ' '));
}

// One row of the table below: the keys in typing order, the text read_id must return, and the
// bells rung during that one read.
struct IdCase {
    const char* what;
    std::vector<machine::KeyWord> keys;
    std::string expected;
    int bells;
};

std::vector<machine::KeyWord> typed(const std::string& text) {
    std::vector<machine::KeyWord> words;
    // Going through unsigned char keeps bytes above 127 from turning negative on the way to
    // key_for_character.
    for (unsigned char c : text) words.push_back(key_for_character(c));
    return words;
}

// The left operand is taken by value, so it can be extended and returned while the caller's vector
// stays as it was.
std::vector<machine::KeyWord> operator+(std::vector<machine::KeyWord> a,
                                        const std::vector<machine::KeyWord>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_P(SignInTest, TheIdFieldTakesFiftyCharactersAndItsEditingKeys) {
    const std::string fifty(50, 'x');
    // Backspace after the bell: 50 x's fill the field, y is refused with one bell, Backspace
    // leaves 49, and z makes 50 again. The line feed case spells out its element type because a
    // bare 0x240A would deduce a vector of int.
    const IdCase cases[] = {
        {"plain", typed("BEN") + std::vector{keys::enter}, "BEN", 0},
        {"line feed ends it too", typed("ab") + std::vector<machine::KeyWord>{0x240A}, "ab", 0},
        {"the 51st is refused", typed(fifty + "y") + std::vector{keys::enter}, fifty, 1},
        {"Backspace after the bell",
         typed(fifty + "y") + std::vector{keys::backspace} + typed("z") + std::vector{keys::enter},
         std::string(49, 'x') + "z", 1},
        {"Backspace on an empty field",
         std::vector{keys::backspace} + typed("a") + std::vector{keys::enter}, "a", 0},
        {"Left arrow erases",
         typed("ab") + std::vector{keys::left} + typed("c") + std::vector{keys::enter}, "ac", 0},
        {"other keys are ignored",
         typed("a") + std::vector{keys::right, keys::f1, keys::tab, keys::escape} + typed("b") +
             std::vector{keys::enter},
         "ab", 0},
    };
    for (const IdCase& c : cases) {
        WindowRecord* banner = show_banner();
        // The bell count runs on from case to case, so the difference from this starting value is
        // what gets compared.
        int bells_before = machine_.display->bells();
        for (machine::KeyWord key : c.keys) type_keys({key});
        EXPECT_EQ(read_id(50, banner), c.expected) << c.what;
        EXPECT_EQ(machine_.display->bells() - bells_before, c.bells) << c.what;
    }
}

TEST_P(SignInTest, TheEchoIsErasedByBackspace) {
    WindowRecord* banner = show_banner();
    type_text("ABC");
    type_keys({keys::backspace, keys::enter});
    EXPECT_EQ(read_id(50, banner), "AB");
    // Two cells past "AB" are read as well: the C must be blanked on the screen, not just dropped
    // from the result.
    EXPECT_EQ(region(prompt_row(), 38, 1, 4), "AB  ");
}

TEST_P(SignInTest, AnIdDifferingInCaseIsAskedForAgain) {
    type_text("anna");
    type_keys({keys::enter});
    type_text("ANNA");
    type_keys({keys::enter});
    // One call handles both tries: "anna" matches no roll book line, so sign_in reads on and takes
    // "ANNA".
    ASSERT_TRUE(sign_in(session));
    EXPECT_EQ(session.student_id, "ANNA");
    EXPECT_EQ(session.entry.student_name, "Anna Berg");
    EXPECT_EQ(session.entry.class_directory, "LAB1");
    // ANNA's roll book line ends in LOG, which turns answer logging on; BEN's line has no such
    // field.
    EXPECT_TRUE(session.log_answers);
    // The retry message stays below the field, which starts empty again.
    EXPECT_EQ(region(prompt_row() + 1, 0, 1, 62), std::string(16, ' ') +
                                                      (russian() ? "Tarvo" : "TARVO") +
                                                      " didn't find your name, please retype it!");
    EXPECT_EQ(region(prompt_row(), 28, 1, 16), "TARVO ID: ANNA  ");
}

TEST_P(SignInTest, AnIdWithoutLogLeavesAnswerLoggingOff) {
    type_text("BEN");
    type_keys({keys::enter});
    ASSERT_TRUE(sign_in(session));
    EXPECT_FALSE(session.log_answers);
}

TEST_P(SignInTest, AnEmptyIdEndsTheSessionBeforeItStarts) {
    // Enter alone gives an empty ID, which ends the session, whereas an unknown ID is asked for
    // again.
    type_keys({keys::enter});
    EXPECT_FALSE(start_session(session));
    EXPECT_TRUE(session.student_id.empty());
    EXPECT_FALSE(session.recording_on);
    EXPECT_EQ(find_window(WindowKind::menu_window), nullptr);
}

TEST_P(SignInTest, AMissingLessonDatabaseEndsTheSessionWithCm1) {
    collect_panics();
    // NEMO is in the roll book, but its directory NOSUCH is never created, so the name is found
    // and the failure comes at the lesson database.
    type_text("NEMO");
    type_keys({keys::enter});
    EXPECT_FALSE(start_session(session));
    EXPECT_EQ(panic_messages,
              (std::vector<std::string>{"TARVO cannot access the server",
                                        "CM1: TARVO cannot find the lesson database"}));
}

// A class directory that leads out of the lesson databases (or into the
// record directories) is a database the player cannot open.
TEST_P(SignInTest, AClassDirectoryOutsideTheLessonDatabasesEndsTheSessionWithCm1) {
    // SUB must exist so that LAB1\.\SUB is refused for its form and not because the directory is
    // missing.
    make_directory("TARVO/LAB1/SUB");
    const char* refused[] = {"..",      "..\\..\\..", "LAB1\\..\\..", "../..",   "LAB1/../..",
                             ".",       "...",        "\\",           "\\TARVO", "TRANSACT",
                             "records", "LAB1\\",     "LAB1\\.\\SUB"};
    for (const char* directory : refused) {
        SCOPED_TRACE(directory);
        // The roll book is replaced by EVE's line alone, with the directory under test as her
        // third field.
        write_dos_text("TARVO/TRANSACT/ROLL", std::string("EVE:Eve Out:") + directory + ":C1\n");
        session = player::Session{};
        // Messages of the previous directory must go, since the comparison below expects exactly
        // one.
        panic_messages.clear();
        collect_panics();
        type_text("EVE");
        type_keys({keys::enter});
        EXPECT_FALSE(start_session(session));
        // Unlike the missing NOSUCH, a refused name gives CM1 without the server message before
        // it.
        EXPECT_EQ(panic_messages,
                  (std::vector<std::string>{"CM1: TARVO cannot find the lesson database"}));
    }
    // The accepted side of the rule: letter case does not matter, and a subdirectory of a lesson
    // database passes.
    for (const char* directory : {"LAB1", "lab1", "LAB1\\SUB"}) {
        SCOPED_TRACE(directory);
        EXPECT_TRUE(records::is_lesson_database_name(directory));
    }
    // Forms the roll book's colons cannot carry, refused all the same.
    for (const char* directory : {"", "O:LAB1", "LAB*"}) {
        EXPECT_FALSE(records::is_lesson_database_name(directory)) << directory;
    }
}

TEST_P(SignInTest, AfterSignInTheMenuOpensInTheLessonDatabase) {
    type_text("BEN");
    type_keys({keys::enter});
    ASSERT_TRUE(start_session(session));
    EXPECT_EQ(session.current_drive, "O:");
    EXPECT_EQ(session.current_directory, "\\TARVO\\LAB1");
    // Ignoring keyboard break outlasts start_session; the fixture's TearDown switches it back.
    EXPECT_TRUE(machine::keyboard_break_ignored());
    EXPECT_EQ(find_window(WindowKind::banner), nullptr);
    ASSERT_NE(find_window(WindowKind::menu_window), nullptr);
    EXPECT_TRUE(find_window(WindowKind::menu_window)->shown);
    // The greeting uses the name from the roll book, not the typed ID, and may start at any column
    // of row 1.
    EXPECT_NE(region(1, 0, 1, 80).find("Hello, Ben Hall, and welcome to TARVO."),
              std::string::npos);
}

}  // namespace
}  // namespace tarvo::player
