// The T-window layout as the window switches run it.
#include "player/directives/t_window_layout.h"

#include <gtest/gtest.h>

#include "player/directives/author_windows.h"
#include "tests/player/directives/directive_fixture.h"

namespace tarvo::player {
namespace {

// Runs the layout of the T window by switching to it and back to the question window in the
// markup. The switch back fits the T window to its lines plus two frame rows and gives the
// question window the rest of rows 0 to 23.
class TWindowLayoutTest : public testing::DirectiveFixture {};

TEST_F(TWindowLayoutTest, ThreeLinesAtTheDefaultPlaceMakeAFiveRowWindowAtTheTop) {
    ASSERT_EQ(put_text(question, "<T>a\nb\nc<Q>"), 1);
    WindowRecord* text = t_window();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->shown);
    EXPECT_EQ(text->top, 0);
    EXPECT_EQ(text->height, 5);
    // The T window takes rows 0 to 4, so the question text has rows 5 to 22 above its bottom frame
    // in row 23.
    EXPECT_EQ(question->inner_top, 5);
    EXPECT_EQ(question->inner_height, 18);
    // The flag is already cleared although the text is still on the screen.
    EXPECT_FALSE(text->has_content);
    // The T window carries the question window's title, centred in its frame.
    EXPECT_NE(screen_row(0).find("\u2550 LESSON \u2550"), std::string::npos) << screen_row(0);
    EXPECT_EQ(screen_row(1).substr(0, 4), "\u2551a");
    EXPECT_EQ(screen_row(3).substr(0, 4), "\u2551c");
    EXPECT_TRUE(screen_row(4).starts_with("\u255a\u2550")) << screen_row(4);
}

TEST_F(TWindowLayoutTest, AtTheBottomTheWindowGrowsUpwardsFromRow23) {
    ASSERT_EQ(put_text(question, "<SIZE t low>"), 1);
    EXPECT_FALSE(t_window()->shown);  // no text yet: hidden
    ASSERT_EQ(put_text(question, "<T>a\nb<Q>"), 1);
    WindowRecord* text = t_window();
    EXPECT_TRUE(text->shown);
    // Two lines and the frame make 4 rows, which end in row 23 and so start in row 20.
    EXPECT_EQ(text->top, 20);
    EXPECT_EQ(text->height, 4);
    EXPECT_FALSE(text->title.has_value());
    EXPECT_EQ(question->inner_top, 1);
    EXPECT_EQ(question->inner_height, 19);
}

// A T window already shown that grows or shrinks with its text, at the top
// or at the bottom: the question window's text area follows it each time.
TEST_F(TWindowLayoutTest, AShownTWindowThatChangesSizeMovesTheQuestionWindowsTextArea) {
    struct Step {
        const char* text;  // written into the T window, which is cleared first
        int t_top, t_height, question_top, question_rows;
    };
    const Step top[] = {
        {"a", 0, 3, 3, 20},
        {"a\nb\nc", 0, 5, 5, 18},
        {"a\nb", 0, 4, 4, 19},
    };
    for (const Step& step : top) {
        ASSERT_EQ(put_text(question, std::string("<BLA t><T>") + step.text + "<Q>"), 1);
        WindowRecord* text = t_window();
        EXPECT_TRUE(text->shown) << step.text;
        EXPECT_EQ(text->top, step.t_top) << step.text;
        EXPECT_EQ(text->height, step.t_height) << step.text;
        EXPECT_EQ(question->inner_top, step.question_top) << step.text;
        EXPECT_EQ(question->inner_height, step.question_rows) << step.text;
    }
    ASSERT_EQ(put_text(question, "<SIZE t low>"), 1);
    const Step bottom[] = {
        {"a", 21, 3, 1, 20},
        {"a\nb\nc", 19, 5, 1, 18},
        {"a\nb", 20, 4, 1, 19},
    };
    for (const Step& step : bottom) {
        ASSERT_EQ(put_text(question, std::string("<BLA t><T>") + step.text + "<Q>"), 1);
        WindowRecord* text = t_window();
        EXPECT_EQ(text->top, step.t_top) << step.text;
        EXPECT_EQ(text->height, step.t_height) << step.text;
        EXPECT_EQ(question->inner_top, step.question_top) << step.text;
        EXPECT_EQ(question->inner_height, step.question_rows) << step.text;
    }
}

TEST_F(TWindowLayoutTest, AnEmptyTWindowIsHiddenAndTheQuestionWindowGetsItsRowsBack) {
    ASSERT_EQ(put_text(question, "<T>a<Q>"), 1);
    ASSERT_EQ(put_text(question, "<BLA t><T><Q>"), 1);
    EXPECT_FALSE(t_window()->shown);
    EXPECT_EQ(question->inner_top, 1);
    // Without the T window only the two frame rows are lost: 24 - 2 = 22.
    EXPECT_EQ(question->inner_height, 22);
}

}  // namespace
}  // namespace tarvo::player
