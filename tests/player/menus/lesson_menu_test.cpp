// The lesson list scan, the menu's grid, its keys and its description line.
#include "player/menus/lesson_menu.h"

#include <gtest/gtest.h>

#include "common/machine/keyboard.h"
#include "player/directives/directive_context.h"
#include "player/menus/lesson_list.h"
#include "player/recorder/session_record.h"
#include "player/screen/windows.h"
#include "player/session/session.h"
#include "tests/player/session/session_fixture.h"

namespace tarvo::player {
namespace {

namespace keys = machine::keys;
using machine::Attribute;

// Directories get angle brackets, so one comparison of strings checks both the order of the
// entries and their kind: a directory SUB reads "<SUB>", a lesson ALPHA just "ALPHA".
std::vector<std::string> names_of(const LessonList& list) {
    std::vector<std::string> names;
    for (const LessonEntry& entry : list) {
        names.push_back(entry.is_directory() ? "<" + entry.name + ">" : entry.name);
    }
    return names;
}

class LessonMenuTest : public testing::SessionFixture {
protected:
    // The menu's help lines, shown, as the session start makes them.
    static WindowRecord* show_help_lines() {
        WindowRecord* help = create_window(menu_help_lines_window);
        show_window(help);
        return help;
    }

    // The menu windows of a signed-in session whose menu shows `directory`.
    void open_menu(const std::string& directory) {
        signed_in_at(directory);
        session.single_lesson_mode = false;
        WindowRecord* menu = create_window({.kind = WindowKind::menu_window,
                                            .frame = Frame::with_title,
                                            .top = 0,
                                            .left = 0,
                                            .height = 23,
                                            .width = 80,
                                            .cursor = CursorStyle::not_placed});
        show_window(menu);
    }
    // The list of `directory`, the menu's directory from then on.
    const LessonList& scan(const std::string& directory) {
        session.current_directory = directory;
        return scan_lessons(session, "O:" + directory + "\\*.*");
    }
};

// The brackets are those names_of adds; the entry's own name is the single byte 0x18, which code
// page 437 draws as an up arrow.
const std::string up = "<\x18>";
const std::string up_glyph = "<↑>";  // the up arrow as the screen shows it

TEST_F(LessonMenuTest, TheListHoldsUpEntriesThenDirectoriesThenLessonsInOrder) {
    write_dos_text("TARVO/LAB1/zed.lsn", "");
    write_dos_text("TARVO/LAB1/alpha.LSN", "");
    write_dos_text("TARVO/LAB1/NOTES.TXT", "");
    write_dos_text("TARVO/LAB1/LSN", "");
    make_directory("TARVO/LAB1/SUB");
    make_directory("TARVO/LAB1/aaa");
    write_dos_text("TARVO/LAB1/SUB/X.LSN", "");
    open_menu("\\TARVO\\LAB1");

    EXPECT_EQ(names_of(scan("\\TARVO\\LAB1")),
              (std::vector<std::string>{"<AAA>", "<SUB>", "ALPHA", "ZED"}));
    // The root pattern is recognised whatever the case.
    EXPECT_EQ(names_of(scan_lessons(session, "o:\\tarvo\\lab1\\*.*")).size(), 4u);
    // Below the root: the way up, and DOS's ".." as a second one.
    EXPECT_EQ(names_of(scan("\\TARVO\\LAB1\\SUB")), (std::vector<std::string>{up, up, "X"}));
}

TEST_F(LessonMenuTest, AnEmptyRootHasNoEntriesAndSaysSo) {
    open_menu("\\TARVO\\LAB1");
    const LessonList& list = scan("\\TARVO\\LAB1");
    EXPECT_TRUE(list.empty());
    draw_lesson_list(session, list);
    // The text starts on window row 6 (after "\r\n"), one tab in: screen row 7, column 9.
    EXPECT_EQ(region(7, 9, 1, 45), "There are no Tarvo lessons in this directory.");
    EXPECT_EQ(region(8, 9, 1, 40), "Please try another directory, or use  F1");
    EXPECT_EQ(region(9, 17, 1, 32), "to switch to another disk drive.");
    // Enter does nothing on an empty list; Esc leaves.
    type_keys({keys::enter, keys::escape});
    std::string name;
    EXPECT_EQ(choose_lesson(session, list, name), MenuChoice::leave);
}

TEST_F(LessonMenuTest, EntriesSitInTheGridInTheirColours) {
    make_directory("TARVO/LAB1/SUB");
    write_dos_text("TARVO/LAB1/SUB/DONE.LSN", "");
    write_dos_text("TARVO/LAB1/SUB/OPEN.LSN", "");
    add_completed_lesson(LessonPath{"\\TARVO\\LAB1\\SUB", "DONE"});
    open_menu("\\TARVO\\LAB1\\SUB");
    const LessonList& list = scan("\\TARVO\\LAB1\\SUB");
    ASSERT_EQ(names_of(list), (std::vector<std::string>{up, up, "DONE", "OPEN"}));
    EXPECT_TRUE(list[2].completed);
    EXPECT_FALSE(list[3].completed);
    draw_lesson_list(session, list);
    // Window row 7, column 8: screen row 8, column 9.
    EXPECT_EQ(region(8, 9, 1, 40), "Tarvo directory for: O: \\TARVO\\LAB1\\SUB ");
    EXPECT_EQ(attribute_at(8, 9), colour(Attribute::bold_text));
    // Entry i at window row 9 + i / 5, column 1 + (i mod 5) * 15.
    EXPECT_EQ(region(10, 2, 1, 62), up_glyph + std::string(12, ' ') + up_glyph +
                                        std::string(12, ' ') + "DONE" + std::string(11, ' ') +
                                        "OPEN" + std::string(11, ' ') + "  ");
    EXPECT_EQ(attribute_at(10, 2), colour(Attribute::bold_text));
    EXPECT_EQ(attribute_at(10, 32), colour(Attribute::underline_text));
    EXPECT_EQ(attribute_at(10, 47), colour(Attribute::normal_text));
    // While the menu waits, the entry chosen (entry 1) is in reverse.
    type_keys({keys::escape});
    std::string name;
    choose_lesson(session, list, name);
    EXPECT_EQ(presented_attribute(10, 17), colour(Attribute::reverse_text));
    EXPECT_EQ(presented_attribute(10, 2), colour(Attribute::bold_text));
}

// The keys are the moves alone; the loop that runs the cases adds the Enter that takes the entry.
struct GridCase {
    const char* what;
    std::vector<machine::KeyWord> keys;
    const char* chosen;
};

TEST_F(LessonMenuTest, ArrowKeysMoveThroughAGridOfTwelve) {
    for (int i = 0; i < 12; ++i) {
        write_dos_text("TARVO/LAB1/L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".LSN",
                       "");
    }
    open_menu("\\TARVO\\LAB1");
    const std::vector<machine::KeyWord> to_nine(8, keys::right);  // from entry 1
    auto then = [](std::vector<machine::KeyWord> a, std::initializer_list<machine::KeyWord> b) {
        a.insert(a.end(), b);
        return a;
    };
    const GridCase cases[] = {
        {"the selection starts at entry 1", {}, "L01"},
        {"Down from 9 wraps to 9 mod 5", then(to_nine, {keys::down}), "L04"},
        {"Right from 11 goes to 0", {keys::left, keys::left, keys::right}, "L00"},
        {"Left from 0 goes to the last", {keys::left, keys::left}, "L11"},
        {"Down adds 5", {keys::down}, "L06"},
        {"Up takes 5 away", {keys::down, keys::right, keys::up}, "L02"},
        {"Up in the first row stays", {keys::right, keys::right, keys::up}, "L03"},
        {"other keys do nothing", {keys::home, testing::key_for_character(0x78)}, "L01"},
        {"F2 opens the colour menu, Esc there comes back",
         {keys::function_key(2), keys::escape},
         "L01"},
    };
    for (const GridCase& c : cases) {
        const LessonList& list = scan("\\TARVO\\LAB1");
        ASSERT_EQ(list.size(), 12u);
        for (machine::KeyWord key : c.keys) type_keys({key});
        type_keys({keys::enter});
        std::string name;
        EXPECT_EQ(choose_lesson(session, list, name), MenuChoice::lesson_chosen) << c.what;
        EXPECT_EQ(name, c.chosen) << c.what;
    }
}

TEST_F(LessonMenuTest, EnterOnADirectoryGoesDownAndOnTheUpEntryGoesUp) {
    make_directory("TARVO/LAB1/SUB");
    write_dos_text("TARVO/LAB1/A.LSN", "");
    open_menu("\\TARVO\\LAB1");
    std::string name;
    type_keys({keys::left, keys::enter});  // entry 0 is the directory
    EXPECT_EQ(choose_lesson(session, scan("\\TARVO\\LAB1"), name), MenuChoice::directory_changed);
    EXPECT_EQ(session.current_directory, "\\TARVO\\LAB1\\SUB");
    // Only the up entries: the selection is on entry 1, a way up.
    type_keys({keys::enter});
    EXPECT_EQ(choose_lesson(session, scan("\\TARVO\\LAB1\\SUB"), name),
              MenuChoice::directory_changed);
    EXPECT_EQ(session.current_directory, "\\TARVO\\LAB1");
}

TEST_F(LessonMenuTest, TheDescriptionComesFromTheScriptsFirstLine) {
    write_dos_text("TARVO/LAB1/VERBS.LSN", "C  Irregular verbs   \n#1\n? Q\n+ a\n");
    write_dos_text("TARVO/LAB1/PLAIN.LSN", "A comment line\n#1\n");
    write_dos_text("TARVO/LAB1/LONG.LSN", "C" + std::string(100, 'w') + "\n");
    make_directory("TARVO/LAB1/SUB");
    open_menu("\\TARVO\\LAB1");
    const LessonList& list = scan("\\TARVO\\LAB1");
    ASSERT_EQ(names_of(list), (std::vector<std::string>{"<SUB>", "LONG", "PLAIN", "VERBS"}));
    EXPECT_EQ(describe_entry(session, list[3]), "  Irregular verbs");
    EXPECT_EQ(describe_entry(session, list[2]), "PLAIN");
    EXPECT_EQ(describe_entry(session, list[1]), std::string(78, 'w'));
    EXPECT_EQ(describe_entry(session, list[0]), "Press ENTER to go into this directory");
    EXPECT_EQ(describe_entry(session, LessonEntry{std::string(up_entry_name), 0x1000, false}),
              "Press ENTER to go up directory hierarchy");
    EXPECT_EQ(describe_entry(session, LessonEntry{"GONE", 0, false}), "Couldn't open file");

    // Centred on window row 5 by its length: (78 - 17) / 2 = 30.
    type_keys({keys::right, keys::right, keys::escape});
    std::string name;
    choose_lesson(session, list, name);
    EXPECT_EQ(presented_region(6, 1, 1, 78),
              std::string(30, ' ') + "  Irregular verbs" + std::string(31, ' '));
}

// A title saved as UTF-8 is the edition's letters; the 79-character cut
// counts characters, so it never splits one.
TEST_F(LessonMenuTest, AUtf8TitleLineIsShownInItsLettersAndCutBetweenCharacters) {
    std::string accents;
    for (int i = 0; i < 50; ++i) accents += "\xC3\xA9";  // é, 82 in code page 437
    write_dos_text("TARVO/LAB1/CAFE.LSN", "C Caf\xC3\xA9 cr\xC3\xA8me\n#1\n");
    write_dos_text("TARVO/LAB1/LONG.LSN", "C" + std::string(30, 'w') + accents + "\n#1\n");
    open_menu("\\TARVO\\LAB1");
    const LessonList& list = scan("\\TARVO\\LAB1");
    ASSERT_EQ(names_of(list), (std::vector<std::string>{"CAFE", "LONG"}));
    EXPECT_EQ(describe_entry(session, list[0]),
              " Caf\x82 cr\x8Ame");  // the blank after the C stays
    // C, 30 w and 48 of the 50 é: 79 characters, the C then dropped.
    EXPECT_EQ(describe_entry(session, list[1]), std::string(30, 'w') + std::string(48, '\x82'));
}

TEST_F(LessonMenuTest, TheHeaderAndHelpLines) {
    open_menu("\\TARVO\\LAB1");
    set_student_name("Ben Hall");
    show_help_lines();
    draw_menu_header();
    draw_menu_help();
    // "Hello, Ben Hall, and welcome to TARVO." is 38 wide: (78 - 38) / 2 = 20.
    EXPECT_EQ(region(1, 21, 1, 38), "Hello, Ben Hall, and welcome to TARVO.");
    EXPECT_EQ(region(2, 28, 1, 23), "Please select a lesson.");
    EXPECT_EQ(region(4, 31, 1, 18), "F2 - Change colors");
    EXPECT_EQ(region(23, 0, 1, 80),
              "          Move cursor with white arrow keys      │  [Esc] key to exit TARVO" +
                  std::string(5, ' '));
    EXPECT_EQ(region(24, 0, 1, 74),
              "    More choices in highlighted directories  │ Make selection with <─┘ key");
    EXPECT_EQ(attribute_at(23, 10), colour(Attribute::passive_border));
}

TEST_F(LessonMenuTest, TheHelpLinesBoldWordGoesBackToThePassiveColour) {
    open_menu("\\TARVO\\LAB1");
    WindowRecord* help = show_help_lines();
    std::uint8_t normal = colour(Attribute::normal_text);
    draw_menu_help();
    // "    More choices in highlighted " is 32 wide; "directories" is bold.
    EXPECT_EQ(region(24, 32, 1, 11), "directories");
    EXPECT_EQ(attribute_at(24, 31), colour(Attribute::passive_border));
    EXPECT_EQ(attribute_at(24, 32), colour(Attribute::bold_text));
    EXPECT_EQ(attribute_at(24, 43), colour(Attribute::passive_border));
    EXPECT_EQ(colour(Attribute::normal_text), normal);
    EXPECT_EQ(help->attribute, normal);  // later text in the window is normal again
}

TEST_F(LessonMenuTest, OnlyADisplayWithTheColourMenuOffersF2) {
    for (int display_type : {0, 1, 2, 3, 4, 5}) {
        // The screen is started anew for each display type, so the menu window has to be made
        // again after it and before the header is drawn.
        start_screen(Edition::general, display_type);
        open_menu("\\TARVO\\LAB1");
        draw_menu_header();
        bool offered = display_type == 1 || display_type == 3 || display_type == 5;
        EXPECT_EQ(region(4, 31, 1, 18), offered ? "F2 - Change colors" : std::string(18, ' '))
            << display_type;
    }
}

}  // namespace
}  // namespace tarvo::player
