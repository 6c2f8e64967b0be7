// The drive window of the lesson menu: the drives shown, the keys, the
// readable-drive test and the window that cannot be made.
#include "player/menus/drive_menu.h"

#include <gtest/gtest.h>

#include "common/machine/drives.h"
#include "common/machine/keyboard.h"
#include "player/base/session.h"
#include "player/screen/heap_faults.h"
#include "player/screen/windows.h"
#include "tests/player/session/session_fixture.h"

namespace tarvo::player {
namespace {

namespace keys = machine::keys;
using testing::key_for_character;

// Each test starts signed in on O:, with A:, B: and C: mapped to host directories, so the window
// has four drives to show in the order A, B, C, O.
class DriveMenuTest : public testing::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        make_directory("FLOPPY");  // an empty disk
        make_directory("CDISK/LESSONS");
        make_directory("GONE");
        machine::drive_table().map('A', host_path("FLOPPY"));
        machine::drive_table().map('C', host_path("CDISK"));
        // B: is mapped while GONE still exists and the directory is removed afterwards, so the
        // table keeps a drive whose host path no longer leads anywhere.
        machine::drive_table().map('B', host_path("GONE"));
        std::filesystem::remove(host_path("GONE"));  // a drive that is not ready
        machine::drive_table().select_drive('C');
        // The change applies to the drive selected at that moment. C: keeps \LESSONS after O: is
        // selected again, and the tests expect that directory when C: is chosen.
        machine::drive_table().change_directory("\\LESSONS");
        machine::drive_table().select_drive('O');
        signed_in_at("\\TARVO\\LAB1");
    }
};

TEST_F(DriveMenuTest, TheWindowListsTheDrivesWithTheFirstSelected) {
    type_keys({keys::escape});
    select_drive(session);
    // Window rows 5 to 11, columns 20 to 61; the text starts one in.
    EXPECT_NE(presented_region(5, 20, 1, 42).find(" DRIVE SELECTION "), std::string::npos);
    EXPECT_EQ(presented_region(6, 21, 1, 40), "    A:  B:  C:  O:                      ");
    EXPECT_EQ(presented_attribute(6, 25), colour(machine::Attribute::reverse_text));
    EXPECT_EQ(presented_attribute(6, 29), colour(machine::Attribute::normal_text));
    std::string rule;
    for (int i = 0; i < 40; ++i) rule += "─";
    EXPECT_EQ(presented_region(7, 21, 1, 40), rule);
    EXPECT_EQ(presented_region(8, 21, 3, 40),
              "     Use arrow keys to select drive     \n"
              "      Make selection with <─┘ key       \n"
              "          [ESC] key will exit           ");
    // Esc changes nothing, and the window is gone.
    EXPECT_EQ(session.current_drive, "O:");
    EXPECT_EQ(session.current_directory, "\\TARVO\\LAB1");
    EXPECT_EQ(machine::drive_table().current_drive(), 'O');
    EXPECT_EQ(find_window(WindowKind::drive_window), nullptr);
}

struct DriveCase {
    const char* what;
    std::vector<machine::KeyWord> keys;
    const char* drive;
    const char* directory;
};

TEST_F(DriveMenuTest, KeysChooseADriveAndEnterTakesItAtItsCurrentDirectory) {
    const DriveCase cases[] = {
        {"a letter typed", {key_for_character('c'), keys::enter}, "C:", "\\LESSONS"},
        {"Right moves on", {keys::right, keys::right, keys::enter}, "C:", "\\LESSONS"},
        {"Up moves on too, wrapping",
         {keys::up, keys::up, keys::up, keys::up, keys::enter},
         "A:",
         ""},
        {"Left wraps to the last", {keys::left, keys::enter}, "O:", "\\TARVO\\LAB1"},
        {"Enter on an empty disk", {keys::enter}, "A:", ""},
        {"Esc keeps the menu's drive", {keys::right, keys::escape}, "O:", "\\TARVO\\LAB1"},
    };
    for (const DriveCase& c : cases) {
        machine::drive_table().select_drive('O');
        machine::drive_table().change_directory("\\TARVO\\LAB1");
        signed_in_at("\\TARVO\\LAB1");
        for (machine::KeyWord key : c.keys) type_keys({key});
        select_drive(session);
        EXPECT_EQ(session.current_drive, c.drive) << c.what;
        EXPECT_EQ(session.current_directory, c.directory) << c.what;
        EXPECT_EQ(machine::drive_table().current_drive(), c.drive[0]) << c.what;
    }
}

// With A: to H: mapped the server drive O: is the ninth drive: the row shows
// eight at a time, the eight that hold the selection, with a mark on the
// side where more drives lie, and every drive can be chosen.
TEST_F(DriveMenuTest, EveryMappedDriveCanBeChosenEightAreShownAtATime) {
    for (char letter = 'D'; letter <= 'H'; ++letter) {
        make_directory(std::string("DISK") + letter);
        machine::drive_table().map(letter, host_path(std::string("DISK") + letter));
    }
    make_directory("GONE");  // B: readable again
    type_keys({keys::escape});
    select_drive(session);
    EXPECT_EQ(presented_region(6, 21, 1, 40), "    A:  B:  C:  D:  E:  F:  G:  H:    \u25ba ");

    const DriveCase cases[] = {
        {"Left from the first wraps to O:", {keys::left, keys::enter}, "O:", "\\TARVO\\LAB1"},
        {"Right past H: reaches O:",
         {keys::right, keys::right, keys::right, keys::right, keys::right, keys::right, keys::right,
          keys::right, keys::enter},
         "O:",
         "\\TARVO\\LAB1"},
        {"the letter typed", {key_for_character('o'), keys::enter}, "O:", "\\TARVO\\LAB1"},
        {"back from O: to H:", {keys::left, keys::left, keys::enter}, "H:", ""},
    };
    for (const DriveCase& c : cases) {
        machine::drive_table().select_drive('O');
        machine::drive_table().change_directory("\\TARVO\\LAB1");
        machine::drive_table().select_drive('A');  // away from the lesson database
        signed_in_at("");
        session.current_drive = "A:";
        for (machine::KeyWord key : c.keys) type_keys({key});
        select_drive(session);
        EXPECT_EQ(session.current_drive, c.drive) << c.what;
        EXPECT_EQ(session.current_directory, c.directory) << c.what;
    }

    // The second eight: O: alone, selected, with the mark of the drives before.
    type_keys({keys::left, keys::escape});
    select_drive(session);
    EXPECT_EQ(presented_region(6, 21, 1, 40), " \u25c4  O:                                  ");
    EXPECT_EQ(presented_attribute(6, 25), colour(machine::Attribute::reverse_text));
}

TEST_F(DriveMenuTest, ADriveThatIsNotReadyKeepsTheWindowOpenWithAMessage) {
    EXPECT_TRUE(drive_readable('A'));
    EXPECT_TRUE(drive_readable('C'));
    EXPECT_FALSE(drive_readable('B'));
    EXPECT_FALSE(drive_readable('Q'));  // no directory behind it at all

    // B: cannot be read: the message on the rule until a key comes, then
    // the key is taken by the window (it selects C:).
    type_keys({key_for_character('b'), keys::enter, key_for_character('c'), keys::enter});
    select_drive(session);
    EXPECT_EQ(session.current_drive, "C:");

    type_keys({key_for_character('b'), keys::enter, keys::escape});
    select_drive(session);
    EXPECT_EQ(presented_region(7, 27, 1, 28), "Unable to read from drive B:");
    EXPECT_EQ(presented_attribute(7, 27), colour(machine::Attribute::bold_text));
}

TEST_F(DriveMenuTest, NoDriveWindowIsMl1) {
    collect_panics();
    fail_window_heap_allocations_after(0);
    select_drive(session);
    fail_window_heap_allocations_after(-1);
    ASSERT_FALSE(panic_messages.empty());
    EXPECT_EQ(panic_messages.back(), "ML1: Out of memory (RAM)");
    EXPECT_EQ(session.current_drive, "O:");
}

}  // namespace
}  // namespace tarvo::player
