#include "player/base/ui_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "player/base/edition.h"
#include "player/base/ui_strings.h"
#include "player/menus/string_file.h"

namespace tarvo::player {
namespace {

class UiTextTest : public ::testing::Test {
protected:
    void SetUp() override { set_current_edition(Edition::general); }
    void TearDown() override {
        set_current_edition(Edition::general);
        set_ui_strings({});
    }
};

TEST_F(UiTextTest, EveryNameHasOneRowAndEveryNumberOneName) {
    std::set<UiText> names;
    std::set<int> numbers;
    for (const UiTextRow& row : ui_text_rows()) {
        EXPECT_TRUE(names.insert(row.name).second) << "name twice: " << static_cast<int>(row.name);
        if (row.string_number != no_string_number) {
            EXPECT_TRUE(numbers.insert(row.string_number).second)
                << "number twice: " << row.string_number;
            EXPECT_LE(row.string_number, last_used_string);
        }
    }
}

// The general edition's texts are the strings of the file by their numbers.
TEST_F(UiTextTest, TheGeneralEditionReadsTheShippedStringFile) {
    ASSERT_TRUE(load_strings(TARVO_SOURCE_DIR "/player/userint.ini").loaded);
    struct Case {
        UiText name;
        const char* text;
    };
    const Case cases[] = {
        {UiText::too_early, "You haven't made enough attempts to give up"},
        {UiText::exit_question, " Really exit?  (y/n) "},
        {UiText::remaining_answers, "   REMAINING ANSWERS"},
        {UiText::score_prompt, "Press any key to receive score"},
        {UiText::question_heading, " Question "},
        {UiText::scroll_help_end, " to finish scrolling      "},
        {UiText::exit_confirm_key_other, "Y"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui_text(c.name), c.text) << static_cast<int>(c.name);
    // A row without a number shows its built-in text in both editions.
    EXPECT_EQ(ui_text(UiText::key_help_cyrillic_first_half).substr(0, 12), "[R] <RV> F1 ");
}

TEST_F(UiTextTest, TheRussianEditionShowsItsBuiltInTexts) {
    set_ui_strings({"not", "these"});
    set_current_edition(Edition::russian);
    EXPECT_EQ(ui_text(UiText::too_early), "You haven't made enough attempts to giveup");
    EXPECT_EQ(ui_text(UiText::default_student_name), "TARVO User");
    EXPECT_EQ(ui_text(UiText::summary_lesson), "");  // the general edition's box only
}

// A string of the file is written bare: the layout round it is the caller's,
// while a built-in text carries its own.
TEST_F(UiTextTest, AFrameGoesRoundTheFileStringOnly) {
    std::vector<std::string> strings(last_used_string + 1);
    strings[72] = "Press a key";
    set_ui_strings(strings);
    EXPECT_EQ(ui_text(UiText::score_prompt, {"\t\t\t", "\t\t\t\t\t"}),
              "\t\t\tPress a key\t\t\t\t\t");
    set_current_edition(Edition::russian);
    EXPECT_EQ(ui_text(UiText::score_prompt, {"\t\t\t", "\t\t\t\t\t"}),
              "\t\t\tPress any key to receive score");
}

}  // namespace
}  // namespace tarvo::player
