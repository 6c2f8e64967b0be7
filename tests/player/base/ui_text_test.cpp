#include "player/base/ui_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lesson/edition.h"
#include "player/base/ui_strings.h"
#include "player/menus/string_file.h"

namespace tarvo::player {
namespace {

class UiTextTest : public ::testing::Test {
protected:
    void SetUp() override { set_current_edition(Edition::general); }
    // Strings left loaded would change what the general edition shows in the next test.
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
        // Many rows may lack a number, so the marker value must stay out of the uniqueness check.
        if (row.string_number != no_string_number) {
            EXPECT_TRUE(numbers.insert(row.string_number).second)
                << "number twice: " << row.string_number;
            EXPECT_LE(row.string_number, last_used_string);
            // The general edition shows the file's string: an own text would never show.
            EXPECT_EQ(row.general_text, nullptr) << "number " << row.string_number;
        }
    }
}

// The general edition's texts are the strings of the file by their numbers.
TEST_F(UiTextTest, TheGeneralEditionReadsTheShippedStringFile) {
    // The comparisons below mean nothing without the file's strings, so a failed load ends the
    // test here.
    ASSERT_TRUE(load_strings(TARVO_SOURCE_DIR "/player/userint.ini").loaded);
    struct Case {
        UiText name;
        const char* text;
    };
    // Spaces at the start and end of an expected text are part of the comparison.
    const Case cases[] = {
        {UiText::too_early, "You haven't made enough attempts to give up"},
        {UiText::exit_question, " Really exit?  (y/n) "},
        {UiText::remaining_answers, "   REMAINING ANSWERS"},
        {UiText::score_prompt, "Press any key to receive score"},
        {UiText::question_heading, " Question "},
        {UiText::scroll_help_end, " to finish scrolling      "},
        {UiText::exit_confirm_key_other, "Y"},
        {UiText::colour_menu_title, "COLOR MENU"},
        {UiText::keep_changes_help, "F10 Done, keep changes"},
        {UiText::menu_greeting, "Hello, <NAME>, and welcome to TARVO."},
        {UiText::no_lessons_1, "There are no Tarvo lessons in this directory."},
        {UiText::drive_title, "DRIVE SELECTION"},
        {UiText::banner_version, "TARVO lesson player, version "},
    };
    for (const Case& c : cases) EXPECT_EQ(ui_text(c.name), c.text) << static_cast<int>(c.name);
    // A row without a number shows its built-in text in both editions.
    EXPECT_EQ(ui_text(UiText::key_help_cyrillic_first_half).substr(0, 12), "[R] <RV> F1 ");
}

TEST_F(UiTextTest, TheRussianEditionShowsItsBuiltInTexts) {
    // These strings must not show up: the edition ignores what is loaded.
    set_ui_strings({"not", "these"});
    set_current_edition(Edition::russian);
    // The built-in text is spelled "giveup" and the file's "give up", so the comparison also tells
    // which source was read.
    EXPECT_EQ(ui_text(UiText::too_early), "You haven't made enough attempts to giveup");
    EXPECT_EQ(ui_text(UiText::default_student_name), "TARVO User");
    EXPECT_EQ(ui_text(UiText::summary_lesson), "");  // the general edition's box only
}

// A text the file does not carry may still differ between the editions.
TEST_F(UiTextTest, EachEditionShowsItsOwnBuiltInText) {
    struct Case {
        UiText name;
        const char* general;
        const char* russian;
    };
    // No strings are loaded here, so the general texts come from the table too. The last case has
    // the same text in both editions: a row may differ between them but need not.
    const Case cases[] = {
        {UiText::version_number, "2.51", "2.23"},
        {UiText::id_not_found, "\n\t\tTARVO didn't find your name, please retype it!",
         "\n\t\tTarvo didn't find your name, please retype it!"},
        {UiText::rc9_completed_lesson, "RC9: Your completed lesson may not be recorded",
         "RC9: Your completed lesson may not be recorded"},
    };
    for (const Case& c : cases) {
        set_current_edition(Edition::general);
        EXPECT_EQ(ui_text(c.name), c.general) << static_cast<int>(c.name);
        // Equal results from both calls show that neither edition looks for a string number in
        // these rows.
        EXPECT_STREQ(ui_text_built_in(c.name), c.general) << static_cast<int>(c.name);
        set_current_edition(Edition::russian);
        EXPECT_EQ(ui_text(c.name), c.russian) << static_cast<int>(c.name);
        EXPECT_STREQ(ui_text_built_in(c.name), c.russian) << static_cast<int>(c.name);
    }
    set_current_edition(Edition::general);
    EXPECT_NE(ui_text(UiText::banner_maker).find("teaches languages"), std::string::npos);
    set_current_edition(Edition::russian);
    EXPECT_NE(ui_text(UiText::banner_maker).find("teaches Russian"), std::string::npos);
}

// A string of the file is written bare: the layout round it is the caller's,
// while a built-in text carries its own.
TEST_F(UiTextTest, AFrameGoesRoundTheFileStringOnly) {
    // A string's number is its index, so the highest number needs one element more than its value.
    // Number 72 belongs to score_prompt.
    std::vector<std::string> strings(last_used_string + 1);
    strings[72] = "Press a key";
    set_ui_strings(strings);
    EXPECT_EQ(ui_text(UiText::score_prompt, {"\t\t\t", "\t\t\t\t\t"}),
              "\t\t\tPress a key\t\t\t\t\t");
    // The three leading tabs now come from the built-in text itself. Had the frame been applied as
    // well, six tabs would lead and five would follow.
    set_current_edition(Edition::russian);
    EXPECT_EQ(ui_text(UiText::score_prompt, {"\t\t\t", "\t\t\t\t\t"}),
              "\t\t\tPress any key to receive score");
}

// The sound's texts came after the first string files: a file that has not
// got them shows the built-in texts, a file that has them its own, and the
// older strings of a short file stay as empty as they always were.
TEST_F(UiTextTest, TheSoundTextsFallBackToBuiltInTextsInAnOlderStringFile) {
    const UiText sound[] = {UiText::sound_unavailable, UiText::speaking_help, UiText::recording_now,
                            UiText::take_recorded,     UiText::record_first,  UiText::cannot_record,
                            UiText::recording_not_kept};
    std::vector<std::string> older(last_string_of_older_files + 1, "older");
    set_ui_strings(older);
    for (UiText name : sound) {
        EXPECT_GT(ui_text_string_number(name), last_string_of_older_files);
        EXPECT_FALSE(ui_text(name).empty()) << static_cast<int>(name);
        EXPECT_STREQ(ui_text(name).c_str(), ui_text_built_in(name));
    }
    std::vector<std::string> newer(last_used_string + 1, "translated");
    set_ui_strings(newer);
    for (UiText name : sound) EXPECT_EQ(ui_text(name), "translated");
    set_ui_strings({"only one"});
    EXPECT_EQ(ui_text(UiText::cannot_pass), "");
    EXPECT_EQ(ui_text(UiText::record_first), ui_text_built_in(UiText::record_first));
    set_current_edition(Edition::russian);
    for (UiText name : sound) EXPECT_FALSE(ui_text(name).empty()) << static_cast<int>(name);
}

}  // namespace
}  // namespace tarvo::player
