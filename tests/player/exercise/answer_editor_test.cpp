// The answer line editor in the question window of an open lesson.
#include "player/exercise/answer_editor.h"

#include <gtest/gtest.h>

#include "common/machine/clock.h"
#include "common/machine/keyboard.h"
#include "common/machine/test_machine.h"
#include "lesson/edition.h"
#include "player/directives/directive_context.h"
#include "player/directives/lesson_settings.h"
#include "player/exercise/answer_field.h"
#include "player/screen/windows.h"
#include "tests/harness/lesson_fixture.h"

namespace tarvo::testing {
namespace {

using namespace player;
namespace keys = machine::keys;

// Opens a lesson with one question and runs the editor in its window, starting at row 2, column
// 10. The editor reads queued keys, so a test queues everything, including the key that ends the
// answer, before it calls edit().
class AnswerEditorTest : public LessonFixture {
protected:
    void SetUp() override {
        LessonFixture::SetUp();
        ASSERT_NE(open("#1\n? Q\n+ a\n"), nullptr);
        question = find_window(WindowKind::question_window);
        set_cursor(question, 2, 10);
    }
    // With the default limit an answer may fill columns 10 to 77, which is 68 characters. The
    // result lands in `typed`, and the return value tells which key or event ended the editing.
    AnswerEnd edit(TaskOptions options = TaskOption::LTOR, int limit = 77) {
        return edit_answer(question, typed, {.options = options, .limit = limit});
    }
    // The question window's row 2 as raw screen bytes.
    std::string answer_row() const { return machine::screen_row_bytes(question->inner_top + 2); }

    WindowRecord* question = nullptr;
    std::string typed;
};

TEST_F(AnswerEditorTest, ARightToLeftAnswerEndsAtColumn77UnlessCurPlacedTheCursor) {
    struct Case {
        TaskOptions options;
        bool cursor_placed;
        int anchor;
    };
    // Only the third row moves the anchor: without LTOR and without a placed cursor the answer
    // ends at 77. In the other three the window's own cursor column, 10, stands.
    for (Case c : {Case{TaskOption::LTOR, false, 10}, Case{TaskOption::LTOR, true, 10},
                   Case{0, false, 77}, Case{0, true, 10}}) {
        EXPECT_EQ(answer_anchor_col(question, c.options, c.cursor_placed), c.anchor)
            << c.options << " " << c.cursor_placed;
    }
}

TEST_F(AnswerEditorTest, SixtyEightCharactersFitFromColumnTenAndTheNextIsRefused) {
    // Columns 10 to 77 hold 77 - 10 + 1 = 68 characters, so the 69th is the first with no room.
    type_text(std::string(69, 'x'));
    type_keys({keys::enter});
    EXPECT_EQ(edit(), AnswerEnd::typed);
    EXPECT_EQ(typed, std::string(68, 'x'));
    EXPECT_TRUE(any_screen_has("Your answer is too long"));
}

TEST_F(AnswerEditorTest, OverwriteAtTheLimitReplacesTheCharacterUnderTheCursor) {
    type_text(std::string(68, 'x'));
    // Insert switches to overwriting. The line is already full, so in insert mode the "y" would
    // need a 69th column; overwriting keeps the length at 68.
    type_keys({keys::home, keys::insert});
    type_text("y");
    type_keys({keys::enter});
    EXPECT_EQ(edit(), AnswerEnd::typed);
    EXPECT_EQ(typed, "y" + std::string(67, 'x'));
    EXPECT_FALSE(any_screen_has("Your answer is too long"));
    // The insert mode outlives the editor, so it is switched back for the tests that follow.
    set_insert_mode(true);
}

TEST_F(AnswerEditorTest, EnterOnBlanksIsEmptyAndKeepsTheLastAnswer) {
    set_last_answer("before");
    type_text("   ");
    type_keys({keys::enter});
    EXPECT_EQ(edit(), AnswerEnd::empty);
    EXPECT_EQ(last_answer().value_or(""), "before");
}

TEST_F(AnswerEditorTest, UpRecallsTheLastAnswerWithoutItsBlanks) {
    answer("  hi there  ");
    EXPECT_EQ(edit(), AnswerEnd::typed);
    EXPECT_EQ(typed, "  hi there  ");  // as typed
    type_keys({keys::up});
    type_text("X");  // inserted at the recalled answer's start
    type_keys({keys::enter});
    // The first answer moved the window's cursor; without this the second would not start at
    // column 10.
    set_cursor(question, 2, 10);
    EXPECT_EQ(edit(), AnswerEnd::typed);
    EXPECT_EQ(typed, "Xhi there");
}

TEST_F(AnswerEditorTest, AccentKeysComposeTheLetterBeforeTheCursor) {
    type_keys({keys::f1});  // nothing before the cursor: nothing composed
    type_text("e");
    type_keys({keys::f1});
    type_text("te");
    type_keys({keys::function_key(2), keys::enter});
    EXPECT_EQ(edit(), AnswerEnd::typed);
    // F1 turns the first e into \x82 and F2 the last one into \x8A, the acute and grave e of code
    // page 437. The t between them stays, since a key composes only the letter just before the
    // cursor.
    EXPECT_EQ(typed, "\x82t\x8A");
}

TEST_F(AnswerEditorTest, EditingKeysMoveAndDelete) {
    // `result` is the text the keys should leave, without the "!" that the loop adds to every
    // case.
    struct Case {
        std::vector<machine::KeyWord> keys;
        const char* result;
    };
    auto text = [](std::string_view s) {
        std::vector<machine::KeyWord> words;
        for (unsigned char c : s) words.push_back(key_for_character(c));
        return words;
    };
    auto join = [](std::vector<machine::KeyWord> a, std::vector<machine::KeyWord> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {join(text("abc"), {keys::left, keys::backspace}), "ac"},
        {join(text("abc"), {keys::home, keys::del}), "bc"},
        {join(text("abc"), {keys::home, keys::right, keys::end, keys::backspace}), "ab"},
        {join(join(text("one two"), {keys::ctrl_left}), text("X")), "one Xtwo"},
        {join(join(text("one two"), {keys::home, keys::ctrl_right}), text("X")), "one Xtwo"},
        {join(join(text("abc"), {keys::down}), text("z")), "z"},
        {join(text("a"), {keys::tab, keys::backspace, keys::backspace}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        for (machine::KeyWord key : c.keys) machine_.keyboard->add_key(key);
        // End puts the "!" last wherever the case left the cursor. It also gives the last case,
        // which deletes everything, a character that is not blank; otherwise Enter would return
        // AnswerEnd::empty. `typed` still holds the former case's answer here, but the editor
        // starts each time from an empty line.
        type_keys({keys::end});
        type_text("!");
        type_keys({keys::enter});
        set_cursor(question, 2, 10);
        EXPECT_EQ(edit(), AnswerEnd::typed);
        EXPECT_EQ(typed, std::string(c.result) + "!");
    }
}

TEST_F(AnswerEditorTest, KeypadPlusPassesWhileTheMainPlusIsTyped) {
    // The two plus keys have different key words: the first enters the answer, the second leaves
    // the question. Passing on drops what was typed, so `typed` comes back empty.
    type_keys({key_for_character('+'), keys::keypad_plus});
    EXPECT_EQ(edit(), AnswerEnd::pass_on);
    EXPECT_EQ(typed, "");
    type_keys({keys::keypad_minus});
    EXPECT_EQ(edit(), AnswerEnd::pass_back);
    type_keys({keys::function_key(6)});
    EXPECT_EQ(edit(), AnswerEnd::give_up);
}

TEST_F(AnswerEditorTest, EscAskedAndDeniedKeepsTheAnswer) {
    type_text("ab");
    // The key after Esc goes to the "Really exit?" question and not into the answer, so no "n"
    // turns up in the text.
    type_keys({keys::escape, key_for_character('n')});
    type_keys({keys::enter});
    EXPECT_EQ(edit(), AnswerEnd::typed);
    EXPECT_EQ(typed, "ab");
    EXPECT_TRUE(any_screen_has("Really exit?  (y/n)"));

    type_text("cd");
    // A capital Y confirms as well. Quitting empties `typed`, so neither "cd" nor the "ab" of the
    // first run is left.
    type_keys({keys::escape, key_for_character('Y')});
    EXPECT_EQ(edit(), AnswerEnd::quit);
    EXPECT_EQ(typed, "");
}

TEST_F(AnswerEditorTest, RightToLeftAnswersEndInColumnSeventySeven) {
    type_text("abc");
    type_keys({keys::left});
    type_text("X");
    type_keys({keys::enter});
    EXPECT_EQ(edit(0, -1), AnswerEnd::typed);
    EXPECT_EQ(typed, "abXc");  // stored in the order typed
    // Window columns 74 to 77, behind the frame.
    int left = question->inner_left;
    // The row is read from the screen's left edge, so the window's inner left column is added.
    // Four characters ending at column 77 start at 74; the blank at 73 shows that nothing stands
    // further left.
    EXPECT_EQ(answer_row().substr(static_cast<std::size_t>(left + 74), 4), "abXc");
    EXPECT_EQ(answer_row()[static_cast<std::size_t>(left + 73)], ' ');
}

TEST_F(AnswerEditorTest, RightToLeftLimitLetsTheFirstCharacterStandInLimitPlusTwo) {
    // Anchor 77, limit 73: columns 75 to 77 hold the answer.
    type_text("abcd");
    type_keys({keys::enter});
    EXPECT_EQ(edit(0, 73), AnswerEnd::typed);
    // Column 75 is limit + 2, so 77 - 75 + 1 = 3 characters fit and the "d" is refused.
    EXPECT_EQ(typed, "abc");
}

TEST_F(AnswerEditorTest, TheTimeLimitEndsTheAnswerAfterThePrompt) {
    set_lesson_deadline(machine::calendar_time() + 30);
    type_text("ab");
    // The wait stands in the key queue between "ab" and Enter. The deadline of 30 seconds passes
    // during these 60, so Enter meets the prompt instead of ending the answer.
    wait_ms(60'000);
    type_keys({keys::enter});  // answers the time-out prompt
    EXPECT_EQ(edit(), AnswerEnd::time_expired);
    EXPECT_TRUE(any_screen_has("TIME HAS EXPIRED"));
}

TEST_F(AnswerEditorTest, RussianLayerTypesCyrillicAfterF2) {
    set_current_edition(Edition::russian);
    type_text("a");
    // In the Russian edition F2 switches the Cyrillic layer on and off, whereas the general
    // edition uses the same key to compose an accent. Only the middle "a" is typed with the layer
    // on.
    type_keys({keys::function_key(2)});
    type_text("a");
    type_keys({keys::function_key(2)});
    type_text("a");
    type_keys({keys::enter});
    EXPECT_EQ(edit(), AnswerEnd::typed);
    // The literal is split because a hex escape takes in every hex digit after it: \x98a would be
    // read as one number.
    EXPECT_EQ(typed,
              "a\x98"
              "a");
    set_cyrillic_layer(false);
}

TEST(AnswerFieldTest, LeftToRightLimitIsComparedUnsigned) {
    // A signed comparison would put column 10 beyond a limit of -1 and refuse the very first
    // character.
    EditedAnswer field(10, true, -1);  // limit 65535 as a 16-bit column
    for (int i = 0; i < 200; ++i) field.type('x', true);
    EXPECT_EQ(field.length(), 127);  // the buffer's own size still holds
}

TEST(AnswerFieldTest, BlanksAndTrimming) {
    // Tabs count as blanks. Trimming works on the two ends only, takes a line break too, and
    // leaves the blank between "a" and "b".
    EXPECT_FALSE(has_non_blank(" \t "));
    EXPECT_TRUE(has_non_blank("  a"));
    EXPECT_EQ(trim_blanks("\t a b \n"), "a b");
}

}  // namespace
}  // namespace tarvo::testing
