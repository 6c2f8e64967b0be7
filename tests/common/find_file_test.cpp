// The directory search: DOS wildcards, the attribute filter, the order of
// names, and find_file's attribute word.
#include "common/machine/find_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/machine/dos_names.h"
#include "common/machine/drives.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::machine {
namespace {

// The table below pairs a name with a pattern and the expected answer. A name is compared in two
// parts, split at its last dot, so "VERBS.2.LSN" is "VERBS.2" and "LSN". A name without a dot has
// an empty extension: *.* takes it and *.LSN does not. The entries . and .. count as such names,
// which is why * matches the dot entry.
struct WildcardCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(DosWildcardTest, MatchesAsDosDoesGeneralisedToLongNames) {
    const WildcardCase cases[] = {
        {"L1.LSN", "*.*", true},
        {"README", "*.*", true},  // *.* also matches a name without a dot
        {"A.B.LSN", "*.*", true},
        {"L1.LSN", "*.LSN", true},
        {"l1.lsn", "*.LSN", true},  // without regard to case
        {"L1.LSNX", "*.LSN", false},
        {"L1.LS", "*.LSN", false},
        {"LSN", "*.LSN", false},
        {"VERBS.2.LSN", "*.LSN", true},  // the extension follows the last dot
        {"L1.LSN", "L1*.*", true},
        {"L12.LSN", "L1*.*", true},
        {"L1", "L1*.*", true},
        {"XL1.LSN", "L1*.*", false},
        {"L1.LSN", "L?.LSN", true},
        {"L.LSN", "L?.LSN", true},  // ? also matches nothing at the end of its part
        {"L12.LSN", "L?.LSN", false},
        {"AB.C", "?B.?", true},
        {"B.C", "?B.C", false},
        {"README", "*", true},
        {"L1.LSN", "*", false},  // no dot in the pattern: only names without an extension
        {"README", "*.", true},
        {"README.TXT", "*.", false},
        {"LONGLESSONNAME.CAPTURE", "LONG*NAME.CAP*", true},
        {"LONGLESSONNAME.CAPTURE", "LONG*X.CAP*", false},
        {"STUDENT01.REC", "*.REC", true},
        {".", "*.*", true},
        {"..", "*.*", true},
        {".", "*", true},
        {"..", "*.LSN", false},
        {"ROLL", "ROLL", true},
        {"ROLL", "roll", true},
        {"ROLLS", "ROLL", false},
    };
    for (const WildcardCase& c : cases) {
        EXPECT_EQ(matches_dos_pattern(c.name, c.pattern), c.matches)
            << c.name << " ~ " << c.pattern;
    }
}

// The tree mixes upper and lower case, host dot names and directories, so that a rule of the
// search shows as a name present in or missing from an expected list. Changing an entry here
// changes the lists of several tests.
class FindFileTest : public testing::LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        write_file("tarvo/c1/verbs.lsn", "");
        write_file("tarvo/c1/Adjectives.LSN", "");
        write_file("tarvo/c1/L12.lsn", "");
        // The five bytes are the size that ASearchObjectWalksItsEntries reads back.
        write_file("tarvo/c1/notes", "12345");
        write_file("tarvo/c1/.hidden", "");
        make_directory("tarvo/c1/.git");
        make_directory("tarvo/c1/unit2");
        make_directory("tarvo/c1/Extra.Dir");
        // These two names differ only in case. The search must give a single DUP.LSN for them,
        // since no DOS name could tell them apart.
        write_file("tarvo/c1/dup.lsn", "");
        write_file("tarvo/c1/DUP.LSN", "");
        write_file("root.txt", "");
    }

    struct Found {
        std::string name;
        std::uint16_t attribute;
        bool operator==(const Found&) const = default;
    };
    // GoogleTest finds this by argument-dependent lookup, so a failed list comparison prints
    // entries like EXTRA.DIR/1000 instead of raw bytes.
    friend void PrintTo(const Found& f, std::ostream* out) {
        *out << f.name << "/" << std::hex << f.attribute;
    }

    // Runs a search to its end: the first call passes the pattern, later ones a null pattern to
    // continue. The attribute word is the filter on the way in and the entry's attribute on the
    // way out, so continuing calls hand back the last result. ADJECTIVES.LSN leaves 0 there, yet
    // EXTRA.DIR must still follow when directories were asked for.
    std::vector<Found> search(const char* pattern, std::uint16_t attributes) {
        std::vector<Found> found;
        std::string name;
        std::uint16_t attribute = attributes;
        for (bool more = find_file(pattern, name, attribute); more;
             more = find_file(nullptr, name, attribute)) {
            found.push_back({name, attribute});
            // A search that never ended would stop here after 101 entries and then fail the check
            // for an empty name.
            if (found.size() > 100) break;
        }
        // The call that finds nothing has to clear both outputs, so a caller can't mistake the
        // last entry for a new one.
        EXPECT_TRUE(name.empty());
        EXPECT_EQ(attribute, 0);
        return found;
    }
};

TEST_F(FindFileTest, NormalFilesInNameOrderWithoutHostDotFiles) {
    std::vector<Found> expected = {
        {"ADJECTIVES.LSN", 0}, {"DUP.LSN", 0}, {"L12.LSN", 0}, {"NOTES", 0}, {"VERBS.LSN", 0}};
    EXPECT_EQ(search("\\TARVO\\C1\\*.*", 0), expected);
    EXPECT_EQ(find_file_error(), DosError::no_more_files);
}

TEST_F(FindFileTest, DirectoriesWhenAskedWithDotsFirstInASubdirectory) {
    std::vector<Found> expected = {{".", 0x1000},  {"..", 0x1000},        {"ADJECTIVES.LSN", 0},
                                   {"DUP.LSN", 0}, {"EXTRA.DIR", 0x1000}, {"L12.LSN", 0},
                                   {"NOTES", 0},   {"UNIT2", 0x1000},     {"VERBS.LSN", 0}};
    EXPECT_EQ(search("O:\\tarvo\\c1\\*.*", attribute_directory), expected);
    std::vector<Found> lessons = {
        {"ADJECTIVES.LSN", 0}, {"DUP.LSN", 0}, {"L12.LSN", 0}, {"VERBS.LSN", 0}};
    // The pattern applies to directories as well, so . and .. and the two subdirectories drop out
    // although directories are asked for.
    EXPECT_EQ(search("O:\\tarvo\\c1\\*.LSN", attribute_directory), lessons);
}

TEST_F(FindFileTest, ARootHasNoDotEntries) {
    std::vector<Found> expected = {{"ROOT.TXT", 0}, {"TARVO", 0x1000}};
    // Without a backslash the pattern is relative to the drive's current directory, which is still
    // the root at this point.
    EXPECT_EQ(search("O:*.*", attribute_directory), expected);
    EXPECT_EQ(search("\\*.*", attribute_directory), expected);
    drive_table().change_directory("\\TARVO");
    std::vector<Found> relative = {{".", 0x1000}, {"..", 0x1000}, {"C1", 0x1000}};
    EXPECT_EQ(search("*.*", attribute_directory), relative);
}

TEST_F(FindFileTest, PatternsThatSelect) {
    drive_table().change_directory("\\TARVO\\C1");
    EXPECT_EQ(search("L1*.*", 0), (std::vector<Found>{{"L12.LSN", 0}}));
    EXPECT_EQ(search("*", attribute_directory),
              (std::vector<Found>{{".", 0x1000}, {"..", 0x1000}, {"NOTES", 0}, {"UNIT2", 0x1000}}));
    EXPECT_EQ(search("verbs.lsn", 0), (std::vector<Found>{{"VERBS.LSN", 0}}));
}

TEST_F(FindFileTest, NothingFoundAnswersWhy) {
    EXPECT_TRUE(search("\\TARVO\\C1\\*.CAP", 0).empty());
    EXPECT_EQ(find_file_error(), DosError::no_more_files);
    EXPECT_TRUE(search("\\TARVO\\NOSUCH\\*.*", 0).empty());
    EXPECT_EQ(find_file_error(), DosError::path_not_found);
    EXPECT_TRUE(search("\\ROOT.TXT\\*.*", 0).empty());
    EXPECT_EQ(find_file_error(), DosError::path_not_found);
    // Cleared first, so that the flag checked below can come only from the search on drive Q.
    clear_critical_error();
    EXPECT_TRUE(search("Q:*.*", attribute_directory).empty());
    EXPECT_EQ(find_file_error(), DosError::drive_not_ready);
    EXPECT_TRUE(critical_error_recorded());
    // Continuing without a search finds nothing.
    std::string name = "stale";
    std::uint16_t attribute = 0x10;
    EXPECT_FALSE(find_file(nullptr, name, attribute));
    EXPECT_EQ(name, "");
}

TEST_F(FindFileTest, AnEmptyDriveIsReadableButHasNoFiles) {
    make_directory("floppy");
    drive_table().map('A', host_path("floppy"));
    clear_critical_error();
    // Unlike Q in the test above, a drive that is mapped but empty ends with no_more_files and
    // records no critical error. Being a root, it has no dot entries either.
    EXPECT_TRUE(search("A:*.*", attribute_directory).empty());
    EXPECT_EQ(find_file_error(), DosError::no_more_files);
    EXPECT_FALSE(critical_error_recorded());
}

TEST_F(FindFileTest, OtherEntriesAreListedAsPlainFiles) {
    make_directory("odd");
    ASSERT_EQ(::mkfifo(host_path("odd/pipe").c_str(), 0600), 0);
    // The link's target is a directory, resolved relative to odd, yet the link is listed with
    // attribute 0 like a file.
    std::filesystem::create_symlink("../tarvo", host_path("odd/link"));
    write_file("odd/what?.txt", "");  // no DOS path reaches it: not listed
    write_file("odd/bell\a", "");
    std::vector<Found> expected = {{".", 0x1000}, {"..", 0x1000}, {"LINK", 0}, {"PIPE", 0}};
    EXPECT_EQ(search("\\ODD\\*.*", attribute_directory), expected);
}

TEST_F(FindFileTest, AnUnreadableDirectoryFindsNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    make_directory("locked");
    write_file("locked/x.txt", "");
    // Execute permission alone lets the path be entered but not listed, so the failure comes from
    // reading the directory and not from a missing path.
    std::filesystem::permissions(host_path("locked"), std::filesystem::perms::owner_exec);
    EXPECT_TRUE(search("\\LOCKED\\*.*", 0).empty());
    EXPECT_EQ(find_file_error(), DosError::access_denied);
    std::filesystem::permissions(host_path("locked"), std::filesystem::perms::owner_all);
}

TEST_F(FindFileTest, ASearchObjectWalksItsEntries) {
    DirectorySearch search;
    ASSERT_EQ(search.first("\\TARVO\\C1\\V*.*", 0), DosError::none);
    EXPECT_EQ(search.current().name, "VERBS.LSN");
    // Only VERBS.LSN matches, so next() is already past the end. It empties the current entry, and
    // a further call gives the same answer.
    EXPECT_EQ(search.next(), DosError::no_more_files);
    EXPECT_EQ(search.current().name, "");
    EXPECT_EQ(search.next(), DosError::no_more_files);
    ASSERT_EQ(search.first("\\TARVO\\C1\\NOTES", 0), DosError::none);
    EXPECT_EQ(search.current().size, 5u);
}

}  // namespace
}  // namespace tarvo::machine
