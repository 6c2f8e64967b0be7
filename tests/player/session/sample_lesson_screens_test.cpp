// The sample lessons' T window as it changes size between tasks: the
// question window's text starts on the row below the T window, whatever
// the T window held before.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/machine/keyboard.h"
#include "tests/harness/lesson_fixture.h"

namespace tarvo::testing {
namespace {

namespace keys = machine::keys;

std::string sample(const std::string& name) {
    std::ifstream in(TARVO_SOURCE_DIR "/demo/TARVO/LAB1/" + name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::erase(bytes, '\r');
    return bytes;
}

// The T window's frame rows: 80 columns, the title centred in the top one.
std::string top_border(const std::string& title) {
    std::string row = "\u2554";
    int left = (78 - static_cast<int>(title.size()) - 2) / 2;
    for (int i = 0; i < left; ++i) row += "\u2550";
    row += " " + title + " ";
    for (int i = left + static_cast<int>(title.size()) + 2; i < 78; ++i) row += "\u2550";
    return row + "\u2557";
}
std::string bottom_border() {
    std::string row = "\u255a";
    for (int i = 0; i < 78; ++i) row += "\u2550";
    return row + "\u255d";
}
std::string text_row(const std::string& text) {
    return "\u2551" + text + std::string(78 - text.size(), ' ') + "\u2551";
}

class SampleLessonScreens : public LessonFixture {
protected:
    // The task's question screen: rows 0 to `rows` - 1, trailing blanks and
    // the question window's right frame column left out.
    std::vector<std::string> rows_of(const std::string& question, int rows) {
        std::string screen = screen_with(question);
        std::vector<std::string> out;
        for (int row = 0; row < rows; ++row) out.push_back(row_of(screen, row));
        return out;
    }
    // Leave the lesson from wherever it is.
    void leave() {
        for (int i = 0; i < 10; ++i) type_keys({keys::escape, key_for_character('y')});
    }
};

// A question window row: its left frame, the text, blanks up to the frame.
std::string question_row(const std::string& text) {
    return "\u2551" + text + std::string(78 - text.size(), ' ') + "\u2551";
}

TEST_F(SampleLessonScreens, TourTask3ShrinksTheTWindowToOneLineAndTheQuestionMovesUp) {
    // Task 0: directions, Enter. Tasks 1 and 2: directions, the answer, its
    // feedback. Task 3: directions, then the question is shown.
    type_keys({keys::space, keys::enter});
    type_keys({keys::space});
    answer("cat");
    type_keys({keys::space, keys::space});
    answer("on the sofa");
    type_keys({keys::space, keys::space, keys::space});
    leave();
    play(sample("TOUR.LSN"));

    // One text line: the T window is 3 rows high (c = 1 + 2) at the top, so
    // the question window's text area starts at row 3: the COMP heading's
    // newline, the heading, the question line (its own blank after the `?`)
    // with COMP's blank before it. Before, the area began at row 4 and row 3
    // kept the old bottom frame.
    const std::vector<std::string> expected = {
        top_border("LESSON.LSN"),
        text_row(" Tip: a star in an answer pattern stands for the rest of a word."),
        bottom_border(),
        question_row(""),
        question_row(" Question 3"),
        question_row("  A word beginning with \"bon\":"),
    };
    EXPECT_EQ(rows_of("A word beginning with", 6), expected);
}

TEST_F(SampleLessonScreens, DirectivTask2GrowsTheTWindowAndTheHeadingStaysInSight) {
    std::ifstream note(TARVO_SOURCE_DIR "/demo/TARVO/LAB1/DIRNOTE.TXT", std::ios::binary);
    write_file("DIRNOTE.TXT", std::string((std::istreambuf_iterator<char>(note)),
                                          std::istreambuf_iterator<char>()));
    // Task 0: directions, Enter. Task 1: directions, the answer, its
    // feedback. Task 2: directions, then the question is shown.
    type_keys({keys::space, keys::enter});
    type_keys({keys::space});
    answer("typewriter");
    type_keys({keys::space, keys::space, keys::space});
    leave();
    play(sample("DIRECTIV.LSN"));

    // Three T lines (the file's two and the empty one after its last line
    // end, where the cursor is): the T window is 5 rows high at the top and
    // the question window's text area starts at row 5 with 18 rows.
    const std::vector<std::string> expected = {
        top_border("LESSON.LSN"),
        text_row("This text comes from the file DIRNOTE.TXT, imported with IM."),
        text_row("The T window holds a text to read; the big window below holds the question."),
        text_row(""),
        bottom_border(),
        question_row(""),
        question_row(" Question 2"),
        question_row("  What does the T window hold: a text or a question?"),
    };
    EXPECT_EQ(rows_of("What does the T window hold", 8), expected);
}

}  // namespace
}  // namespace tarvo::testing
