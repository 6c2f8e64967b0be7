// The drive table: DOS paths resolved against mapped host directories.
#include "common/machine/drives.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "common/host/host_machine.h"
#include "common/machine/dos_files.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::machine {
namespace {

namespace fs = std::filesystem;

// Resolves DOS paths against a small host tree and checks the error, the canonical DOS spelling
// and the host path that come back. The tree holds names that differ only in case, so it needs a
// case-sensitive host file system. A table of rows covers resolving itself; the tests after it
// cover drives that are not ready, a current directory per drive, and the mapping of drives from
// host options. The last tests use a tree of their own to check that a kept directory listing
// follows changes made outside and inside the drive layer.
class DrivesTest : public testing::LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        make_directory("tarvo/c1");
        make_directory("tarvo/C2");
        write_file("box/lower.txt", "");  // two spellings of one DOS name
        write_file("BOX/upper.txt", "");
        // This file and the next share the DOS path \TARVO\C1\LESSON1.LSN; only the host path
        // tells which one was chosen.
        write_file("tarvo/c1/lesson1.lsn", "x");
        write_file("tarvo/c1/LESSON1.LSN", "y");
        write_file("tarvo/c1/Notes.txt", "z");
        write_file("tarvo/c1/L1.LSN", "1");
        write_file("top.txt", "t");
    }
    DriveTable& table() { return drive_table(); }
};

struct ResolveCase {
    const char* current;  // the current directory of O: before resolving
    const char* path;
    DosError error;
    // False together with DosError::none means that the directory was found but the last name in
    // it was not, which is the state of a file about to be created.
    bool exists;
    const char* dos_path;  // canonical form; for an error, unused
    const char* host;      // host path relative to the lab, "" for the root
};

// GoogleTest finds this by argument-dependent lookup and prints the path for a failing row instead
// of the bytes of the struct.
void PrintTo(const ResolveCase& c, std::ostream* out) {
    *out << '"' << c.path << '"';
}

// Each row runs as a test of its own, with the tree built anew by SetUp.
class ResolveTable : public DrivesTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolveTable, ResolvesLikeDos) {
    const ResolveCase& c = GetParam();
    // Relative rows are measured from here, so a failed change must end the row at once.
    ASSERT_EQ(table().change_directory(c.current), DosError::none);
    ResolvedPath resolved = table().resolve(c.path);
    ASSERT_EQ(resolved.error, c.error) << c.path;
    // A row that expects an error has nothing more to compare; its remaining fields are fillers.
    if (c.error != DosError::none) return;
    EXPECT_EQ(resolved.drive, 'O');
    EXPECT_EQ(resolved.exists, c.exists) << c.path;
    EXPECT_EQ(resolved.dos_path, c.dos_path) << c.path;
    // Appending an empty path would add a trailing separator, and "lab/" does not compare equal to
    // "lab", so the root is taken as it is.
    fs::path expected = std::string(c.host).empty() ? fs::path(table().host_root('O').value())
                                                    : table().host_root('O').value() / c.host;
    EXPECT_EQ(resolved.host, expected) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveTable,
    ::testing::Values(
        // Absolute, case-insensitive, both separators, drive letters in either case.
        ResolveCase{"\\", "\\TARVO\\C1\\NOTES.TXT", DosError::none, true, "\\TARVO\\C1\\NOTES.TXT",
                    "tarvo/c1/Notes.txt"},
        ResolveCase{"\\", "o:/tarvo/c1/notes.TXT", DosError::none, true, "\\TARVO\\C1\\NOTES.TXT",
                    "tarvo/c1/Notes.txt"},
        ResolveCase{"\\", "O:\\Tarvo\\c2", DosError::none, true, "\\TARVO\\C2", "tarvo/C2"},
        // Two spellings of one name: the upper-case one, however the path is
        // written, so one entry is reached by one spelling.
        ResolveCase{"\\", "\\tarvo\\c1\\lesson1.lsn", DosError::none, true,
                    "\\TARVO\\C1\\LESSON1.LSN", "tarvo/c1/LESSON1.LSN"},
        ResolveCase{"\\", "\\tarvo\\c1\\LESSON1.LSN", DosError::none, true,
                    "\\TARVO\\C1\\LESSON1.LSN", "tarvo/c1/LESSON1.LSN"},
        // No exact spelling: the first in byte order (upper case first).
        ResolveCase{"\\", "\\tarvo\\c1\\Lesson1.Lsn", DosError::none, true,
                    "\\TARVO\\C1\\LESSON1.LSN", "tarvo/c1/LESSON1.LSN"},
        // Two directories of one DOS name: the upper-case one, whose files
        // are the only ones the name reaches.
        ResolveCase{"\\", "\\box\\lower.txt", DosError::none, false, "\\BOX\\LOWER.TXT",
                    "BOX/LOWER.TXT"},
        ResolveCase{"\\", "\\Box\\upper.txt", DosError::none, true, "\\BOX\\UPPER.TXT",
                    "BOX/upper.txt"},
        // . and .. by name; .. at the root stays at the root.
        ResolveCase{"\\", "\\TARVO\\.\\C1\\..\\C1\\L1.LSN", DosError::none, true,
                    "\\TARVO\\C1\\L1.LSN", "tarvo/c1/L1.LSN"},
        ResolveCase{"\\", "..\\..\\..\\TOP.TXT", DosError::none, true, "\\TOP.TXT", "top.txt"},
        ResolveCase{"\\", "\\..", DosError::none, true, "\\", ""},
        ResolveCase{"\\TARVO\\C1", "..\\..\\..\\..", DosError::none, true, "\\", ""},
        // Relative to the current directory, with and without a drive letter.
        ResolveCase{"\\TARVO\\C1", "L1.LSN", DosError::none, true, "\\TARVO\\C1\\L1.LSN",
                    "tarvo/c1/L1.LSN"},
        ResolveCase{"\\TARVO\\C1", "O:l1.lsn", DosError::none, true, "\\TARVO\\C1\\L1.LSN",
                    "tarvo/c1/L1.LSN"},
        ResolveCase{"\\TARVO\\C1", "..\\c1\\", DosError::none, true, "\\TARVO\\C1", "tarvo/c1"},
        ResolveCase{"\\TARVO\\C1", "\\TOP.TXT", DosError::none, true, "\\TOP.TXT", "top.txt"},
        ResolveCase{"\\TARVO\\C1", "", DosError::none, true, "\\TARVO\\C1", "tarvo/c1"},
        // A missing last name is not an error; it is spelt in upper case.
        ResolveCase{"\\TARVO\\C1", "new.rec", DosError::none, false, "\\TARVO\\C1\\NEW.REC",
                    "tarvo/c1/NEW.REC"},
        ResolveCase{"\\", "\\tarvo\\a-very-long-name.capture", DosError::none, false,
                    "\\TARVO\\A-VERY-LONG-NAME.CAPTURE", "tarvo/A-VERY-LONG-NAME.CAPTURE"},
        // A missing directory on the way, or a file used as one.
        ResolveCase{"\\", "\\TARVO\\NOSUCH\\L1.LSN", DosError::path_not_found, false, "", ""},
        ResolveCase{"\\", "\\TOP.TXT\\X", DosError::path_not_found, false, "", ""},
        // Names DOS cannot hold.
        ResolveCase{"\\", "\\TARVO\\C*\\L1.LSN", DosError::path_not_found, false, "", ""},
        ResolveCase{"\\", "\\TARVO\\L?.LSN", DosError::file_not_found, false, "", ""},
        ResolveCase{"\\", "\\TARVO\\A:B", DosError::file_not_found, false, "", ""},
        // Unmapped and impossible drive letters.
        ResolveCase{"\\", "Q:\\TARVO", DosError::drive_not_ready, false, "", ""},
        ResolveCase{"\\", "q:x", DosError::drive_not_ready, false, "", ""},
        ResolveCase{"\\", "1:\\X", DosError::invalid_drive, false, "", ""}));

TEST_F(DrivesTest, AnUnmappedLetterIsNotReadyAndCannotBeSelected) {
    clear_critical_error();
    // A refused selection leaves the old drive current.
    EXPECT_FALSE(table().select_drive('Q'));
    EXPECT_EQ(table().current_drive(), 'O');
    std::string directory;
    EXPECT_EQ(table().current_directory('Q', directory), DosError::drive_not_ready);
    EXPECT_TRUE(critical_error_recorded());
    // Cleared again so that the next check proves change_directory records the error by itself.
    clear_critical_error();
    EXPECT_EQ(table().change_directory("Q:\\"), DosError::drive_not_ready);
    EXPECT_TRUE(critical_error_recorded());
}

TEST_F(DrivesTest, AMappedDirectoryThatIsGoneIsNotReadyEither) {
    make_directory("stick");
    ASSERT_TRUE(table().map('E', host_path("stick")));
    // Mapping accepts a plain file; that it is no directory shows only when the drive is used.
    ASSERT_TRUE(table().map('F', host_path("top.txt")));
    fs::remove(host_path("stick"));
    for (const char* path : {"E:\\X.TXT", "E:", "F:\\"}) {
        // Cleared for each path, so that one path's error cannot pass for the next one's.
        clear_critical_error();
        EXPECT_EQ(table().resolve(path).error, DosError::drive_not_ready) << path;
        EXPECT_TRUE(critical_error_recorded());
    }
}

TEST_F(DrivesTest, EachDriveKeepsItsOwnCurrentDirectoryFromItsRoot) {
    make_directory("other/sub");
    ASSERT_TRUE(table().map('d', host_path("other")));
    // The old text shows that a drive at its root overwrites the string with an empty one rather
    // than leaving it alone.
    std::string directory = "junk";
    EXPECT_EQ(table().current_directory('D', directory), DosError::none);
    EXPECT_EQ(directory, "");

    EXPECT_EQ(table().change_directory("tarvo\\c1"), DosError::none);
    // A drive letter in the path moves that drive's directory without making the drive current.
    EXPECT_EQ(table().change_directory("D:SUB"), DosError::none);
    EXPECT_EQ(table().current_drive(), 'O');
    table().current_directory('O', directory);
    // No leading backslash here, unlike the text from current_lesson_directory.
    EXPECT_EQ(directory, "TARVO\\C1");
    table().current_directory('D', directory);
    EXPECT_EQ(directory, "SUB");

    EXPECT_TRUE(table().select_drive('d'));
    EXPECT_EQ(table().current_drive(), 'D');
    // Without a letter the path now starts from SUB on D: the first .. reaches the root and the
    // second stays there.
    EXPECT_EQ(table().resolve("..\\..").host, fs::canonical(host_path("other")));
}

TEST_F(DrivesTest, ChangeDirectoryRefusesFilesAndMissingDirectories) {
    // Unlike resolve, which accepts a missing last name, a change of directory needs an existing
    // directory, and each refusal leaves O: at its root.
    EXPECT_EQ(table().change_directory("\\TOP.TXT"), DosError::path_not_found);
    EXPECT_EQ(table().change_directory("\\NOSUCH"), DosError::path_not_found);
    EXPECT_EQ(table().change_directory("\\NOSUCH\\DEEPER"), DosError::path_not_found);
    std::string directory;
    table().current_directory('O', directory);
    EXPECT_EQ(directory, "");
}

TEST_F(DrivesTest, HostDrivesMapTheStartDirectoryAsOAndTheDriveOptions) {
    make_directory("floppy");
    HostOptions options;
    options.drives = {{'A', host_path("floppy").string()}};
    std::string error;
    // Read before the drives are installed, as O: must map the directory the process is in.
    fs::path start = fs::current_path();
    ASSERT_TRUE(install_host_drives(options, error)) << error;
    EXPECT_EQ(table().current_drive(), 'O');
    EXPECT_EQ(table().host_root('O'), fs::canonical(start));
    EXPECT_EQ(table().host_root('A'), fs::canonical(host_path("floppy")));

    // An option for O takes the place of the start directory. Drive A from the first call is gone
    // afterwards, so a second install does not add to the first.
    options.drives = {{'O', lab().string()}};
    ASSERT_TRUE(install_host_drives(options, error)) << error;
    EXPECT_EQ(table().host_root('O'), fs::canonical(lab()));
    EXPECT_FALSE(table().is_mapped('A'));

    options.drives = {{'B', host_path("no-such-dir").string()}};
    EXPECT_FALSE(install_host_drives(options, error));
    EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;
    // A plain file is refused here, although map itself accepts one.
    options.drives = {{'B', host_path("top.txt").string()}};
    EXPECT_FALSE(install_host_drives(options, error));
}

}  // namespace
}  // namespace tarvo::machine

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// Sets the modification time of a host directory, as another program's
// change in a later tick of the file system's clock would.
void touch_directory(const std::filesystem::path& directory, long seconds) {
    // The first entry is the access time and the second the modification time, both in whole
    // seconds.
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, directory.c_str(), times, 0), 0);
}

class KeptListingTest : public LabFixture {};

TEST_F(KeptListingTest, NamesOtherProgramsMakeOrRemoveAreSeenOnceTheDirectoryChanged) {
    make_directory("TARVO/RECORDS");
    using machine::drive_table;
    // Looking up a missing name reads and keeps the listing.
    EXPECT_FALSE(drive_table().resolve("\\TARVO\\RECORDS\\ALICE").exists);

    // Written straight to the host, so the drive layer is not told and its kept listing still
    // lacks the name.
    write_file("TARVO/RECORDS/Alice", "x");
    // The time is set by hand because the lookup and the write can fall in one clock tick, which
    // would leave the directory looking unchanged.
    touch_directory(host_path("TARVO/RECORDS"), 1'000'000'000);
    machine::ResolvedPath found = drive_table().resolve("\\TARVO\\RECORDS\\ALICE");
    EXPECT_TRUE(found.exists);
    // The host's own spelling comes back, not the upper case used for missing names.
    EXPECT_EQ(found.host.filename(), "Alice");

    std::filesystem::remove(host_path("TARVO/RECORDS/Alice"));
    // A hundred seconds after the first stamp; an equal one would show no change.
    touch_directory(host_path("TARVO/RECORDS"), 1'000'000'100);
    EXPECT_FALSE(drive_table().resolve("\\TARVO\\RECORDS\\alice").exists);
}

TEST_F(KeptListingTest, ChangesMadeThroughTheDriveLayerKeepTheListingRight) {
    make_directory("TARVO/RECORDS");
    write_file("TARVO/RECORDS/Bob", "x");
    using namespace machine;
    // This lookup reads the listing before the changes below. No time is set by hand in this test,
    // so they must show even within one clock tick.
    EXPECT_TRUE(drive_table().resolve("\\TARVO\\RECORDS\\BOB").exists);
    ASSERT_TRUE(DosFile::open("\\TARVO\\RECORDS\\carol.$$$", OpenMode::write).close());
    // Both names are looked up afterwards: the new one must appear and the old one must go.
    ASSERT_EQ(rename_file("\\TARVO\\RECORDS\\CAROL.$$$", "\\TARVO\\RECORDS\\carol"),
              DosError::none);
    EXPECT_TRUE(drive_table().resolve("\\TARVO\\RECORDS\\Carol").exists);
    EXPECT_FALSE(drive_table().resolve("\\TARVO\\RECORDS\\carol.$$$").exists);
    ASSERT_EQ(remove_file("\\TARVO\\RECORDS\\bob"), DosError::none);
    EXPECT_FALSE(drive_table().resolve("\\TARVO\\RECORDS\\bob").exists);
    // The qualifier is needed, since the plain name would find the fixture's member, which takes a
    // host path instead of a DOS path.
    ASSERT_EQ(machine::make_directory("\\TARVO\\RECORDS\\errors"), DosError::none);
    EXPECT_TRUE(drive_table().resolve("\\TARVO\\RECORDS\\Errors").is_directory);
}

TEST_F(KeptListingTest, DirectoriesResolvedAMomentAgoFollowThisProcessAndOthersChanges) {
    make_directory("TARVO/LAB1");
    write_file("TARVO/LAB1/L1.LSN", "x");
    using namespace machine;
    ASSERT_TRUE(drive_table().resolve("\\TARVO\\LAB1\\L1.LSN").exists);
    // Renamed and removed through the drive layer: seen at once.
    ASSERT_EQ(rename_file("\\TARVO\\LAB1", "\\TARVO\\LAB2"), DosError::none);
    EXPECT_EQ(drive_table().resolve("\\TARVO\\LAB1\\L1.LSN").error, DosError::path_not_found);
    EXPECT_TRUE(drive_table().resolve("\\TARVO\\LAB2\\L1.LSN").exists);
    // Renamed by another program and made again: the directories kept are
    // host paths, so a name reaches the directory that has the name now.
    fs::rename(host_path("TARVO/LAB2"), host_path("TARVO/OLD"));
    make_directory("TARVO/LAB2");
    ResolvedPath resolved = drive_table().resolve("\\TARVO\\LAB2\\L1.LSN");
    EXPECT_FALSE(resolved.exists);
    EXPECT_EQ(resolved.host, host_path("TARVO/LAB2/L1.LSN"));
}

TEST_F(KeptListingTest, ADirectoryTimeInWholeSecondsDoesNotHideAChangeInTheSameSecond) {
    // A file server that keeps directory times in whole seconds: another
    // PC's new name leaves the time as it was when the listing was read.
    make_directory("TARVO/TRANSACT");
    fs::path directory = host_path("TARVO/TRANSACT");
    long second = static_cast<long>(::time(nullptr));
    touch_directory(directory, second);
    using machine::drive_table;
    EXPECT_FALSE(drive_table().resolve("\\TARVO\\TRANSACT\\STUDA1.REC").exists);
    write_file("TARVO/TRANSACT/studa1.rec", "STUDA\r\n");
    touch_directory(directory, second);
    ::usleep(1'100'000);
    machine::ResolvedPath found = drive_table().resolve("\\TARVO\\TRANSACT\\STUDA1.REC");
    EXPECT_TRUE(found.exists);
    EXPECT_EQ(found.host.filename(), "studa1.rec");
}

}  // namespace
}  // namespace tarvo::testing
