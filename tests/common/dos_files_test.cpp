// DOS file services: the open modes, DOS text, names made in upper case,
// atomic replacement, and that nothing outside the mapped directory is reached.
#include "common/machine/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/machine/drives.h"
#include "common/machine/find_file.h"
#include "common/machine/host_beneath.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::machine {
namespace {

namespace fs = std::filesystem;

// Calls the DOS file services with DOS-style paths and judges them by the DosError they give and
// by the exact names and bytes left in the host directory. The fixture's write_file, read_file and
// host_path work on the lab directory by host spelling, while DosFile, rename_file, replace_file
// and publish_file find names regardless of case, so the two views can be compared. Drive mappings
// and current directories live in the shared drive table. ConfinementTest maps O: to a
// subdirectory before its tests, which leaves a sibling directory as the area no path may reach.
constexpr OpenMode every_mode[] = {OpenMode::read,
                                   OpenMode::write,
                                   OpenMode::append,
                                   OpenMode::read_write,
                                   OpenMode::exclusive_create,
                                   OpenMode::append_existing,
                                   OpenMode::read_append_existing};

std::vector<std::string> names_in(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename());
    // A directory iterator gives entries in no set order, so the names are sorted before tests
    // compare whole vectors. The order is by byte, upper case first: T.TMP comes before
    // ab5678.rec.
    std::sort(names.begin(), names.end());
    return names;
}

class DosFilesTest : public testing::LabFixture {};

TEST_F(DosFilesTest, WriteCreatesAnUpperCaseNameAndTruncates) {
    DosFile file = DosFile::open("new.rec", OpenMode::write);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file.write_line("first"));
    EXPECT_TRUE(file.close());
    // The host name is compared exactly: opening new.rec must leave NEW.REC and no second spelling
    // beside it.
    EXPECT_EQ(names_in(lab()), std::vector<std::string>{"NEW.REC"});
    EXPECT_EQ(read_file("NEW.REC"), "first\r\n");

    // The third spelling must find NEW.REC again. Its 7 bytes are cut on opening, so one written
    // byte leaves just "x"; without truncation the rest of "first" would still follow it.
    file = DosFile::open("New.Rec", OpenMode::write);
    ASSERT_TRUE(file);
    file.write("x");
    file.close();
    EXPECT_EQ(read_file("NEW.REC"), "x");
}

TEST_F(DosFilesTest, AnExistingSpellingIsKeptWhenWritingAndAppending) {
    write_file("old.txt", "a\r\n");
    DosFile file = DosFile::open("OLD.TXT", OpenMode::append);
    ASSERT_TRUE(file);
    file.write_line("b");
    file.close();
    // A new name is made in upper case, but a file already on the host keeps its own spelling, so
    // no OLD.TXT may appear next to old.txt.
    EXPECT_EQ(names_in(lab()), std::vector<std::string>{"old.txt"});
    EXPECT_EQ(read_file("old.txt"), "a\r\nb\r\n");
}

TEST_F(DosFilesTest, ReadAndReadWriteNeedAnExistingFile) {
    DosError error = DosError::none;
    EXPECT_FALSE(DosFile::open("missing.txt", OpenMode::read, &error));
    EXPECT_EQ(error, DosError::file_not_found);
    EXPECT_FALSE(DosFile::open("missing.txt", OpenMode::read_write, &error));
    EXPECT_EQ(error, DosError::file_not_found);
    EXPECT_FALSE(DosFile::open("\\NOSUCH\\X.TXT", OpenMode::write, &error));
    EXPECT_EQ(error, DosError::path_not_found);
    EXPECT_FALSE(DosFile::open("Q:\\X.TXT", OpenMode::write, &error));
    EXPECT_EQ(error, DosError::drive_not_ready);
    // Not one of the refused opens above, two of them in write mode, may leave an entry behind.
    EXPECT_TRUE(names_in(lab()).empty());

    write_file("rw.dat", "abc");
    DosFile file = DosFile::open("RW.DAT", OpenMode::read_write, &error);
    ASSERT_TRUE(file);
    // The error still held drive_not_ready from the last refusal, so a successful open has to
    // reset it to none.
    EXPECT_EQ(error, DosError::none);
    file.write("X");
    file.close();
    // read_write starts at offset 0 and keeps the old contents: writing X over "abc" changes the
    // first byte and leaves "bc".
    EXPECT_EQ(read_file("rw.dat"), "Xbc");
}

TEST_F(DosFilesTest, ExclusiveCreateFailsWhenTheNameIsTakenInAnyCase) {
    DosError error = DosError::none;
    // The returned DosFile is a temporary that closes at the end of the statement. The next open
    // is therefore refused because the name exists, not because the file is still open.
    EXPECT_TRUE(DosFile::open("ab000001.rec", OpenMode::exclusive_create, &error));
    EXPECT_FALSE(DosFile::open("AB000001.REC", OpenMode::exclusive_create, &error));
    EXPECT_EQ(error, DosError::file_exists);
    // On a host that tells case apart, TAKEN.REC is free even though taken.rec exists, so an
    // exclusive host create alone would succeed. The refusal has to come from a lookup that
    // ignores case.
    write_file("taken.rec", "keep");
    EXPECT_FALSE(DosFile::open("TAKEN.REC", OpenMode::exclusive_create, &error));
    EXPECT_EQ(error, DosError::file_exists);
    EXPECT_EQ(read_file("taken.rec"), "keep");
}

TEST_F(DosFilesTest, OnlyRegularFilesAreOpenedAndOpeningNeverBlocks) {
    make_directory("sub");
    write_file("target.txt", "keep");
    // A plain open of a FIFO for reading waits until a writer turns up. No writer ever comes here,
    // so an open that could block would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(host_path("pipe").c_str(), 0600), 0);
    fs::create_symlink("target.txt", host_path("link"));
    // The four names are a FIFO, a directory, a symbolic link to a regular file, and the root
    // directory.
    for (const char* name : {"PIPE", "SUB", "LINK", "\\"}) {
        for (OpenMode mode : every_mode) {
            DosError error = DosError::none;
            EXPECT_FALSE(DosFile::open(name, mode, &error)) << name;
            DosError expected = DosError::access_denied;
            // An exclusive create reports the taken name, whatever kind of entry holds it; the
            // other modes report that the entry cannot be opened as a file.
            if (mode == OpenMode::exclusive_create) expected = DosError::file_exists;
            EXPECT_EQ(error, expected) << name << " mode " << static_cast<int>(mode);
        }
    }
    // Had a write mode followed the link, target.txt would have been truncated.
    EXPECT_EQ(read_file("target.txt"), "keep");
    std::string bytes;
    EXPECT_FALSE(read_whole_file("PIPE", bytes));
    EXPECT_FALSE(read_whole_file("LINK", bytes));
}

struct LineCase {
    const char* bytes;
    std::vector<std::string> lines;
};

TEST_F(DosFilesTest, ReadLineAcceptsCrLfAndLfAndAnyLength) {
    std::string long_line(10000, 'w');
    // A line ends at LF, with one CR before it dropped; a CR elsewhere is data, so "a\rb" stays
    // one line. "one\n\r\n\nlast" gives four lines, two of them empty. In the last case the
    // literal is split after \x1A because the "a" and "f" of "after" are hex digits and would be
    // taken into the escape.
    const std::vector<LineCase> cases = {
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\n\r\n\nlast", {"one", "", "", "last"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\rb\r\n", {"a\rb"}},
        {"text\r\n\x1A", {"text"}},  // Ctrl-Z ends DOS text
        {"abc\x1A"
         "after\r\n",
         {"abc"}},
    };
    for (const LineCase& c : cases) {
        write_file("lines.txt", c.bytes);
        DosFile file = DosFile::open("LINES.TXT", OpenMode::read);
        ASSERT_TRUE(file);
        // Lines are counted by what read_line returns, not by whether the text is empty: "\r\n"
        // must give one empty line and an empty file none.
        std::vector<std::string> lines;
        std::string line;
        while (file.read_line(line)) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
    // The second line is 10001 characters long and has no line end, so it tests length and a
    // missing final CR LF together.
    write_file("long.txt", long_line + "\r\n" + long_line + "x");
    DosFile file = DosFile::open("long.txt", OpenMode::read);
    std::string line;
    ASSERT_TRUE(file.read_line(line));
    EXPECT_EQ(line, long_line);
    ASSERT_TRUE(file.read_line(line));
    EXPECT_EQ(line, long_line + "x");
    EXPECT_FALSE(file.read_line(line));
}

TEST_F(DosFilesTest, ReadWholeFileGivesTheRawBytes) {
    // The length is given because the literal holds a NUL, at which a plain C string would stop.
    // The 7 bytes are a, CR, LF, b, Ctrl-Z, NUL and c; unlike read_line, a whole-file read must
    // neither stop at Ctrl-Z nor touch the CR LF.
    std::string bytes("a\r\nb\x1A\0c", 7);
    write_file("userint.ini", bytes);
    std::string read;
    ASSERT_TRUE(read_whole_file("USERINT.INI", read));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(read_whole_file("missing.ini", read));
}

TEST_F(DosFilesTest, DirectoriesAreMadeInUpperCaseAndRemovedWhenEmpty) {
    // The machine:: prefix is needed: inside a fixture the unqualified name finds the inherited
    // make_directory, which sets up host directories and would bypass the service under test.
    EXPECT_EQ(machine::make_directory("logfiles"), DosError::none);
    EXPECT_TRUE(fs::is_directory(host_path("LOGFILES")));
    EXPECT_TRUE(directory_exists("LogFiles"));
    EXPECT_FALSE(file_exists("LogFiles"));
    EXPECT_EQ(machine::make_directory("LOGFILES"), DosError::access_denied);
    EXPECT_EQ(machine::make_directory("NOSUCH\\SUB"), DosError::path_not_found);

    write_file("LOGFILES/A.LOG", "");
    EXPECT_EQ(remove_directory("logfiles"), DosError::access_denied);  // not empty
    EXPECT_EQ(remove_file("logfiles\\a.log"), DosError::none);
    EXPECT_EQ(remove_file("logfiles\\a.log"), DosError::file_not_found);
    // A directory is not deleted by the file call, and the refusal differs from that for a missing
    // name.
    EXPECT_EQ(remove_file("logfiles"), DosError::access_denied);
    EXPECT_EQ(drive_table().change_directory("LOGFILES"), DosError::none);
    // The current directory of a drive cannot be removed. The directory is empty by now, so this
    // refusal is not the "not empty" one, and the change back to the root below is what lets the
    // later removal succeed.
    EXPECT_EQ(remove_directory("\\LOGFILES"), DosError::current_directory);
    EXPECT_EQ(drive_table().change_directory("\\"), DosError::none);
    EXPECT_EQ(remove_directory("\\"), DosError::access_denied);
    EXPECT_EQ(remove_directory("logfiles"), DosError::none);
    // A missing directory gives path_not_found, where a missing file gave file_not_found above.
    EXPECT_EQ(remove_directory("logfiles"), DosError::path_not_found);
}

TEST_F(DosFilesTest, RenameMovesWithinADriveAndNeverOverwrites) {
    make_directory("transact");
    make_directory("records/errors");
    write_file("transact/s1.rec", "one");
    write_file("transact/s2.rec", "two");
    EXPECT_EQ(rename_file("\\TRANSACT\\S1.REC", "\\RECORDS\\ERRORS\\S1.REC"), DosError::none);
    // The new entry takes the upper-case name, while the directories on the way keep their host
    // spelling.
    EXPECT_EQ(read_file("records/errors/S1.REC"), "one");
    EXPECT_FALSE(fs::exists(host_path("transact/s1.rec")));
    EXPECT_EQ(rename_file("\\TRANSACT\\S1.REC", "\\X.REC"), DosError::file_not_found);
    // S1.REC exists from the first rename, so s1.rec is taken in spite of its case. A host rename
    // would silently replace the file, and the read below shows its contents are still "one".
    EXPECT_EQ(rename_file("\\TRANSACT\\S2.REC", "\\RECORDS\\ERRORS\\s1.rec"),
              DosError::access_denied);
    EXPECT_EQ(read_file("records/errors/S1.REC"), "one");
    EXPECT_EQ(rename_file("\\TRANSACT\\S2.REC", "\\NOSUCH\\S2.REC"), DosError::path_not_found);
    // Here the target name finds the source itself. That must not count as taken: the rename
    // succeeds and only changes the host spelling from s2.rec to S2.REC.
    EXPECT_EQ(rename_file("\\TRANSACT\\s2.rec", "\\TRANSACT\\S2.rec"), DosError::none);
    EXPECT_EQ(names_in(host_path("transact")), std::vector<std::string>{"S2.REC"});

    make_directory("other");
    // Both directories lie under the lab, so the refusal below follows from the differing drive
    // letters and not from separate host file systems.
    ASSERT_TRUE(drive_table().map('P', host_path("other")));
    EXPECT_EQ(rename_file("\\TRANSACT\\S2.REC", "P:\\S2.REC"), DosError::not_same_device);
}

// A batch run must tell a full disk or a failing device from a refusal:
// the message says which, and the run stops instead of going on alike.
TEST(DosErrorTest, AFullDiskAndAnIoErrorSaySo) {
    struct Case {
        int host_error;
        DosError error;
        const char* text;
    };
    for (const Case& c : {Case{ENOSPC, DosError::disk_full, "Disk full"},
                          Case{EDQUOT, DosError::disk_full, "Disk full"},
                          Case{EIO, DosError::io_error, "I/O error"},
                          Case{EACCES, DosError::access_denied, "Access denied"}}) {
        EXPECT_EQ(dos_error_from_errno(c.host_error), c.error) << c.text;
        EXPECT_STREQ(dos_error_text(c.error), c.text);
        // Of the four rows only EACCES is a refusal; the full disk, the exhausted quota and the
        // I/O error must all count as device failures.
        EXPECT_EQ(is_device_failure(c.error), c.error != DosError::access_denied) << c.text;
    }
}

// The loser of an exclusive create hears EEXIST on a local disk and EPERM
// from some file servers: both mean the name is taken.
TEST(DosOpenError, TheLoserOfAnExclusiveCreateFindsTheNameTaken) {
    struct Case {
        OpenMode mode;
        int error_number;
        DosError expected;
    };
    // EPERM appears under two modes because its meaning depends on the mode: with exclusive_create
    // it means the name is taken, with write it is a plain refusal. EACCES and ENOSPC keep their
    // usual meaning even for an exclusive create.
    const Case cases[] = {
        {OpenMode::exclusive_create, EEXIST, DosError::file_exists},
        {OpenMode::exclusive_create, EPERM, DosError::file_exists},
        {OpenMode::exclusive_create, EACCES, DosError::access_denied},
        {OpenMode::exclusive_create, ENOSPC, DosError::disk_full},
        {OpenMode::write, EPERM, DosError::access_denied},
        {OpenMode::append, ELOOP, DosError::access_denied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error_number);
        EXPECT_EQ(open_error(c.mode, c.error_number), c.expected);
    }
}

// A file written whole under a temporary name gets its name only where no
// file has it, in any case; the temporary name goes once it is published.
TEST_F(DosFilesTest, PublishingGivesAFreeNameAndNeverReplaces) {
    struct Case {
        const char* name;
        const char* taken;  // a file already there, or none
        PublishResult result;
        // These names must be listed in the byte order names_in returns, or the comparison fails.
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"a free name", nullptr, PublishResult::published, {"AB5678.REC"}},
        {"taken", "AB5678.REC", PublishResult::taken, {"AB5678.REC", "T.TMP"}},
        {"taken in another case", "ab5678.rec", PublishResult::taken, {"T.TMP", "ab5678.rec"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one lab directory, so each starts by emptying it. names_in has already
        // collected the names, so no directory iterator is open while files are removed.
        for (const std::string& name : names_in(lab())) fs::remove(lab() / name);
        if (c.taken) write_file(c.taken, "theirs");
        write_file("T.TMP", "ours");
        EXPECT_EQ(publish_file("t.tmp", "AB5678.REC"), c.result);
        EXPECT_EQ(names_in(lab()), c.left);
        // When the name was taken, the other file must still hold its own bytes; when it was free,
        // the published file must hold those of T.TMP.
        EXPECT_EQ(read_file(c.taken ? c.taken : "AB5678.REC"), c.taken ? "theirs" : "ours");
    }
}

TEST_F(DosFilesTest, TheReplacementTellsWhichStepFailed) {
    write_file("RECORDS/AB.$$$", "new\r\n");
    // The step starts at a value other than none, so the check after a success proves that
    // replace_file wrote it.
    ReplaceStep step = ReplaceStep::rename;
    EXPECT_EQ(replace_file("\\RECORDS\\AB.$$$", "\\RECORDS\\AB", &step), DosError::none);
    EXPECT_EQ(step, ReplaceStep::none);
    EXPECT_EQ(read_file("RECORDS/AB"), "new\r\n");
    // No temporary file: nothing was flushed, nothing renamed.
    EXPECT_EQ(replace_file("\\RECORDS\\AB.$$$", "\\RECORDS\\AB", &step), DosError::file_not_found);
    // A missing temporary file is reported under the rename step, together with file_not_found.
    EXPECT_EQ(step, ReplaceStep::rename);
    EXPECT_EQ(sync_directory("\\RECORDS"), DosError::none);
    EXPECT_EQ(sync_directory("\\"), DosError::none);
    EXPECT_EQ(sync_directory("\\NOWHERE"), DosError::path_not_found);
}

TEST_F(DosFilesTest, TruncateCutsALongerFileAndGoesToItsEnd) {
    write_file("LOG.TXT", "old text and a part");
    DosFile file = DosFile::open("LOG.TXT", OpenMode::read_write);
    ASSERT_TRUE(file);
    std::uint64_t size = 0;
    ASSERT_TRUE(file.size(size));
    EXPECT_EQ(size, 19u);
    // The 19 bytes are cut to 8, "old text", and the position moves there, so "again" brings the
    // size to 13. truncate(100) must not extend the file: it goes to offset 13, where "!" makes 14
    // bytes. Growing to 100 would leave a gap of zero bytes before the "!".
    EXPECT_TRUE(file.truncate(8));
    EXPECT_TRUE(file.write("again"));
    EXPECT_TRUE(file.truncate(100));  // a shorter file is only gone to the end of
    EXPECT_TRUE(file.write("!"));
    EXPECT_TRUE(file.sync());
    EXPECT_TRUE(file.close());
    EXPECT_EQ(file.error(), DosError::none);
    EXPECT_EQ(read_file("LOG.TXT"), "old textagain!");
}

TEST_F(DosFilesTest, ReplaceFileLeavesTheOldFileOrTheNew) {
    make_directory("records");
    write_file("records/ab000001", "old");
    write_file("records/ab000001.$$$", "new");
    EXPECT_EQ(replace_file("\\RECORDS\\AB000001.$$$", "\\RECORDS\\AB000001"), DosError::none);
    // The target keeps its lower-case host spelling although the call names it in upper case, and
    // the temporary name is gone.
    EXPECT_EQ(names_in(host_path("records")), std::vector<std::string>{"ab000001"});
    EXPECT_EQ(read_file("records/ab000001"), "new");

    // Nothing to replace with: the old file stays.
    EXPECT_EQ(replace_file("\\RECORDS\\AB000001.$$$", "\\RECORDS\\AB000001"),
              DosError::file_not_found);
    EXPECT_EQ(read_file("records/ab000001"), "new");

    // A target that is a directory is refused; the temporary file stays.
    make_directory("records/dir");
    write_file("records/t.$$$", "t");
    EXPECT_EQ(replace_file("\\RECORDS\\T.$$$", "\\RECORDS\\DIR"), DosError::access_denied);
    // A refused replacement must not cost the caller the new data, which at this point exists only
    // in the temporary file.
    EXPECT_EQ(read_file("records/t.$$$"), "t");

    // A missing target is created under the upper-case name.
    EXPECT_EQ(replace_file("\\RECORDS\\T.$$$", "\\RECORDS\\fresh"), DosError::none);
    EXPECT_EQ(read_file("records/FRESH"), "t");
}

// What a player's append relies on: the name still leads to the open file
// until it is renamed, removed or taken by another file; append_existing
// never makes a file; the lock is the file's, until it is closed.
TEST_F(DosFilesTest, AnOpenFileKnowsWhetherItsNameStillLeadsToItAndHoldsItsLock) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer. Each
        // changes the host directory directly, as another program would, while the file is open.
        void (*change)(const fs::path& file);
        bool still_named;
    };
    const Case cases[] = {
        {"unchanged", [](const fs::path&) {}, true},
        {"renamed", [](const fs::path& f) { fs::rename(f, f.parent_path() / "AB1.RCK"); }, false},
        {"removed", [](const fs::path& f) { fs::remove(f); }, false},
        {"renamed, another file made under the name",
         [](const fs::path& f) {
             fs::rename(f, f.parent_path() / "AB1.RCK");
             std::ofstream(f) << "another";
         },
         false},
        {"replaced by a link to it",
         [](const fs::path& f) {
             fs::rename(f, f.parent_path() / "AB1.RCK");
             fs::create_symlink("AB1.RCK", f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row may have left AB1.RCK behind, and the choice of name further down depends
        // on whether that file exists.
        fs::remove_all(host_path("transact"));
        write_file("transact/AB1.REC", "AB\r\n");
        DosFile file = DosFile::open("\\TRANSACT\\AB1.REC", OpenMode::append_existing);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file.lock_exclusive());
        c.change(host_path("transact/AB1.REC"));
        // In the link row the name does reach the same file when followed, yet the answer must be
        // false: a link at the name does not count as the file itself.
        EXPECT_EQ(file.still_named("\\TRANSACT\\AB1.REC"), c.still_named);

        // Another open of the same file cannot have the lock until this one closes.
        int other = ::open(host_path("transact").c_str(), O_RDONLY | O_DIRECTORY);
        // After a rename the original file is found as AB1.RCK. In the "removed" row neither name
        // exists, so this open gives -1.
        int same = ::openat(
            other, fs::exists(host_path("transact/AB1.RCK")) ? "AB1.RCK" : "AB1.REC", O_RDONLY);
        ::close(other);
        if (c.still_named) {
            // The file is still at its name, so it opens; a failed open must
            // not pass the lock checks by skipping them.
            ASSERT_GE(same, 0);
            // flock locks belong to an open file description, so a second open in the same process
            // conflicts just as one from another process would. LOCK_NB makes the call fail at
            // once instead of waiting for a lock this test itself holds.
            EXPECT_NE(::flock(same, LOCK_EX | LOCK_NB), 0);
            EXPECT_TRUE(file.close());
            EXPECT_EQ(::flock(same, LOCK_EX | LOCK_NB), 0);
        }
        if (same >= 0) ::close(same);
    }
    DosError error = DosError::none;
    // The directory is still there from the last row, so the error concerns the missing file and
    // not the path.
    EXPECT_FALSE(DosFile::open("\\TRANSACT\\NEW.REC", OpenMode::append_existing, &error));
    EXPECT_EQ(error, DosError::file_not_found);
    EXPECT_FALSE(fs::exists(host_path("transact/NEW.REC")));
}

// The drive O: is lab/drive; lab/outside must stay out of reach whatever the path.
class ConfinementTest : public testing::LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        make_directory("drive/sub");
        write_file("drive/sub/inside.txt", "inside");
        write_file("outside/secret.txt", "secret");
        // The links lead out in different ways: a relative and an absolute directory link, a link
        // to an existing file, one to a name not yet made, and one from a deeper directory.
        // Creating a file through dangling_out would make outside/made.txt. link_in is the
        // contrast, a link that stays inside.
        fs::create_symlink("../outside", host_path("drive/link_out"));
        fs::create_symlink(host_path("outside"), host_path("drive/abs_out"));
        fs::create_symlink("../outside/secret.txt", host_path("drive/file_out"));
        fs::create_symlink("../outside/made.txt", host_path("drive/dangling_out"));
        fs::create_symlink("../../outside", host_path("drive/sub/deep_out"));
        fs::create_symlink("sub", host_path("drive/link_in"));
        // Earlier mappings are dropped first, since a drive still mapped to the whole lab would
        // give a legitimate way to outside.
        drive_table().unmap_all();
        drive_table().map('O', host_path("drive"));
        drive_table().select_drive('O');
    }
    void expect_outside_untouched() {
        // The name list catches a file created or removed outside; the contents check catches one
        // truncated or overwritten.
        EXPECT_EQ(names_in(host_path("outside")), std::vector<std::string>{"secret.txt"});
        EXPECT_EQ(read_file("outside/secret.txt"), "secret");
    }
};

TEST_F(ConfinementTest, NoPathOpensOrCreatesAnythingOutsideTheDrive) {
    const std::string lab_absolute = lab().string();
    const std::vector<std::string> paths = {"..\\outside\\secret.txt",
                                            "..\\..\\x",
                                            "\\..\\..\\outside\\made.txt",
                                            "/etc/passwd",
                                            lab_absolute + "/outside/secret.txt",
                                            "..\\outside\\made.txt",
                                            "link_out\\secret.txt",
                                            "link_out\\made.txt",
                                            "abs_out\\secret.txt",
                                            "abs_out\\made.txt",
                                            "file_out",
                                            "dangling_out",
                                            "sub\\deep_out\\secret.txt",
                                            "sub\\deep_out\\made.txt",
                                            "LINK_OUT\\..\\LINK_OUT\\secret.txt"};
    for (const std::string& path : paths) {
        for (OpenMode mode : every_mode) {
            DosFile file = DosFile::open(path, mode);
            // An open may succeed, because ".." at the root stays at the root: "..\\..\\x" becomes
            // \X and creates drive/X. The test therefore asks that no secret is read, not that the
            // open fails.
            if (file) {
                std::string line;
                file.read_line(line);
                EXPECT_NE(line, "secret") << path;
            }
        }
        std::string bytes;
        if (read_whole_file(path, bytes)) {
            EXPECT_NE(bytes, "secret") << path;
        }
        EXPECT_NE(machine::make_directory(path + "\\new"), DosError::none) << path;
    }
    expect_outside_untouched();
    // What the paths that did succeed created lies inside the drive.
    EXPECT_TRUE(fs::exists(host_path("drive/X")));
}

TEST_F(ConfinementTest, LinksLeadingOutAreNotDirectoriesForAnyService) {
    for (const char* link : {"LINK_OUT", "ABS_OUT", "SUB\\DEEP_OUT"}) {
        EXPECT_EQ(drive_table().change_directory(link), DosError::path_not_found) << link;
        EXPECT_FALSE(directory_exists(link)) << link;
        std::string pattern = std::string(link) + "\\*.*";
        std::string name;
        std::uint16_t attribute = attribute_directory;
        EXPECT_FALSE(find_file(pattern.c_str(), name, attribute)) << link;
        EXPECT_EQ(find_file_error(), DosError::path_not_found) << link;
        EXPECT_EQ(remove_directory(link), DosError::path_not_found) << link;
    }
    // This file has to survive the two refused calls below, since the later replacement of
    // FILE_OUT uses it up.
    write_file("drive/temp.$$$", "new");
    EXPECT_NE(replace_file("TEMP.$$$", "LINK_OUT\\SECRET.TXT"), DosError::none);
    EXPECT_NE(rename_file("TEMP.$$$", "LINK_OUT\\MOVED.TXT"), DosError::none);
    EXPECT_NE(remove_file("LINK_OUT\\SECRET.TXT"), DosError::none);
    // Replacing or removing a link replaces or removes the link, never its target.
    EXPECT_EQ(replace_file("TEMP.$$$", "FILE_OUT"), DosError::none);
    // This read by host path would follow a link still in place, so the check of the outside
    // directory at the end is what proves that the link itself was replaced.
    EXPECT_EQ(read_file("drive/file_out"), "new");
    EXPECT_EQ(remove_file("DANGLING_OUT"), DosError::none);
    expect_outside_untouched();
}

TEST_F(ConfinementTest, TheHostOpenRefusesEveryStepOutOfTheRoot) {
    // The guard beneath the name lookup: even a path the lookup never hands
    // out (a link swapped in after the lookup) cannot lead out.
    for (const char* relative : {"link_out/secret.txt", "abs_out/secret.txt",
                                 "../outside/secret.txt", "sub/deep_out/secret.txt"}) {
        // open_beneath is given a host root and a relative host path, so neither the drive table
        // nor its treatment of ".." stands in front of it.
        int fd = open_beneath(host_path("drive"), relative, O_RDONLY);
        EXPECT_LT(fd, 0) << relative;
        if (fd >= 0) ::close(fd);
    }
    // Refusing every link would pass the loop above; this open shows that a link staying beneath
    // the root still works.
    int fd = open_beneath(host_path("drive"), "link_in/inside.txt", O_RDONLY);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
}

TEST_F(ConfinementTest, ARelativeLinkThatStaysInsideLeadsToItsDirectory) {
    // The current directory is now reached through the link, so the bare name INSIDE.TXT leads to
    // drive/sub/inside.txt.
    EXPECT_EQ(drive_table().change_directory("LINK_IN"), DosError::none);
    DosFile file = DosFile::open("INSIDE.TXT", OpenMode::read);
    ASSERT_TRUE(file);
    std::string line;
    file.read_line(line);
    EXPECT_EQ(line, "inside");
    // Listed as a plain file all the same, and never opened itself.
    std::string name;
    // The attribute goes in as a request that includes directories and comes back as that of the
    // entry found; 0 means the link is not marked as a directory.
    std::uint16_t attribute = attribute_directory;
    ASSERT_TRUE(find_file("\\LINK_IN", name, attribute));
    EXPECT_EQ(attribute, 0);
    EXPECT_FALSE(DosFile::open("\\LINK_IN", OpenMode::read));
}

}  // namespace
}  // namespace tarvo::machine
