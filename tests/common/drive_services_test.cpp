// The drive services the player calls by name: current drive, current lesson
// directory and the server check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/machine/drives.h"
#include "common/machine/report.h"
#include "common/machine/services.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::machine {
namespace {

// Calls the services against a lab whose current drive is O:, and collects the failure messages
// they report. Set-up makes one lesson directory and hooks in the collector; tear-down unhooks it.
// The tests and the services share one drive table, so a directory changed through one is read
// back through the other.
class DriveServicesTest : public testing::LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        make_directory("tarvo/c1");
        set_failure_reporter([this](std::string_view message) { reports.emplace_back(message); });
    }
    void TearDown() override {
        // The reporter holds this, so it must go before the fixture and its vector do; a later
        // failure would write into a destroyed object.
        set_failure_reporter({});
        LabFixture::TearDown();
    }
    std::vector<std::string> reports;
};

TEST_F(DriveServicesTest, CurrentDriveIsTheLetterAndAColon) {
    std::string drive;
    current_drive(drive);
    EXPECT_EQ(drive, "O:");
    make_directory("floppy");
    drive_table().map('a', host_path("floppy"));
    drive_table().select_drive('a');
    current_drive(drive);
    EXPECT_EQ(drive, "A:");
}

TEST_F(DriveServicesTest, CurrentLessonDirectoryIsEmptyAtTheRoot) {
    // The root reads as an empty string, not as a lone backslash.
    EXPECT_EQ(current_lesson_directory(), "");
    ASSERT_EQ(drive_table().change_directory("\\tarvo\\c1"), DosError::none);
    EXPECT_EQ(current_lesson_directory(), "\\TARVO\\C1");
    ASSERT_EQ(drive_table().change_directory(".."), DosError::none);
    EXPECT_EQ(current_lesson_directory(), "\\TARVO");
}

TEST_F(DriveServicesTest, ServerCheckChangesTheDirectoryOrReportsTheServer) {
    EXPECT_TRUE(server_check("\\TARVO\\C1"));
    EXPECT_EQ(current_lesson_directory(), "\\TARVO\\C1");
    EXPECT_TRUE(reports.empty());

    EXPECT_FALSE(server_check("\\TARVO\\NOSUCH"));
    EXPECT_EQ(reports, std::vector<std::string>{"TARVO cannot access the server"});
    // The failed call added one report and left the directory where the last success put it.
    EXPECT_EQ(current_lesson_directory(), "\\TARVO\\C1");
    EXPECT_FALSE(server_check("Q:\\TARVO"));
    EXPECT_EQ(reports.size(), 2u);
}

TEST(DosErrorTextTest, StandardTexts) {
    EXPECT_STREQ(dos_error_text(DosError::file_not_found), "File not found");
    EXPECT_STREQ(dos_error_text(DosError::path_not_found), "Path not found");
    EXPECT_STREQ(dos_error_text(DosError::access_denied), "Access denied");
    EXPECT_STREQ(dos_error_text(DosError::drive_not_ready), "Drive not ready");
    EXPECT_STREQ(dos_error_text(DosError::file_exists), "File exists");
    // A code with no text of its own, here 99, still yields a string.
    EXPECT_STREQ(dos_error_text(static_cast<DosError>(99)), "General failure");
}

}  // namespace
}  // namespace tarvo::machine
