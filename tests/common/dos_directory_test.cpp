// A directory resolved once and its files reached by name: the same answers
// as the path services give, each file one host call.
#include "common/machine/dos_directory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/harness/lab_fixture.h"

namespace tarvo::machine {
namespace {

namespace fs = std::filesystem;

// The files differ in how their names are spelled on the host, so a lookup by a DOS name has to
// match upper, lower and mixed case.
class DosDirectoryTest : public testing::LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        write_file("tarvo/Records/AB", "upper\r\n");
        write_file("tarvo/Records/cd", "lower\r\n");
        write_file("tarvo/Records/Ef", "mixed\r\n");
        make_directory("tarvo/Records/SUB");
        // The link leads to a readable file beside it, so a refusal can come from nothing but its
        // being a link.
        fs::create_symlink("AB", host_path("tarvo/Records/LINK"));
        ::mkfifo(host_path("tarvo/Records/FIFO").c_str(), 0600);
        // Opened last, when the entries above are already in place.
        directory_ = DosDirectory::open("\\TARVO\\RECORDS");
        ASSERT_TRUE(directory_);
    }
    DosDirectory directory_;
};

TEST_F(DosDirectoryTest, NamesAreFoundInAnyCaseAndOnlyRegularFilesAreRead) {
    struct Case {
        const char* name;
        DosError error;
        const char* bytes;
    };
    // The last three rows show that a name is not treated as a path: the parent directory, a
    // backslash and a slash give file_not_found, although ../AB would lead somewhere on a host. A
    // directory, link or pipe that does exist gives access_denied instead.
    for (const Case& c :
         {Case{"AB", DosError::none, "upper\r\n"}, Case{"ab", DosError::none, "upper\r\n"},
          Case{"CD", DosError::none, "lower\r\n"}, Case{"eF", DosError::none, "mixed\r\n"},
          Case{"GH", DosError::file_not_found, ""}, Case{"SUB", DosError::access_denied, ""},
          Case{"LINK", DosError::access_denied, ""}, Case{"FIFO", DosError::access_denied, ""},
          Case{"..", DosError::file_not_found, ""}, Case{"SUB\\X", DosError::file_not_found, ""},
          Case{"../AB", DosError::file_not_found, ""}}) {
        // The old contents must be gone after a successful read: the bytes are replaced, not
        // appended to.
        std::string bytes = "left over";
        DosError error = DosError::none;
        bool read = directory_.read_whole_file(c.name, bytes, &error);
        EXPECT_EQ(read, c.error == DosError::none) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (read) {
            EXPECT_EQ(bytes, c.bytes) << c.name;
        }
        DosFile file = directory_.open_file(c.name, OpenMode::read, &error);
        EXPECT_EQ(error, c.error) << c.name;
        std::string line;
        if (file) {
            EXPECT_TRUE(file.read_line(line)) << c.name;
        }
    }
}

TEST_F(DosDirectoryTest, WritingKeepsAnExistingSpellingAndMakesNewNamesInUpperCase) {
    // The host file is Ef; writing through ef must reach that one and not make a second file EF
    // beside it.
    DosFile file = directory_.open_file("ef", OpenMode::write);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file.write("new\r\n"));
    EXPECT_TRUE(file.close());
    EXPECT_EQ(read_file("tarvo/Records/Ef"), "new\r\n");
    file = directory_.open_file("gh.$$$", OpenMode::write);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file.close());
    EXPECT_TRUE(fs::exists(host_path("tarvo/Records/GH.$$$")));
    DosError error = DosError::none;
    // The file on the host is cd, so an exclusive create has to compare names without regard to
    // case.
    EXPECT_FALSE(directory_.open_file("Cd", OpenMode::exclusive_create, &error));
    EXPECT_EQ(error, DosError::file_exists);
}

TEST_F(DosDirectoryTest, EveryWrittenCaseReachesTheUpperCaseSpelling) {
    // A case-sensitive disk that holds two spellings: a name written in any
    // case reaches the one the system makes, as a case-blind server would.
    write_file("tarvo/Records/ab", "second spelling\r\n");
    for (const char* name : {"AB", "ab", "Ab"}) {
        std::string bytes;
        EXPECT_TRUE(directory_.read_whole_file(name, bytes)) << name;
        EXPECT_EQ(bytes, "upper\r\n") << name;
        DosFile file = directory_.open_file(name, OpenMode::read);
        std::string line;
        ASSERT_TRUE(file && file.read_line(line)) << name;
        EXPECT_EQ(line, "upper") << name;
    }
    EXPECT_EQ(directory_.remove_file("ab"), DosError::none);
    EXPECT_FALSE(fs::exists(host_path("tarvo/Records/AB")));
    EXPECT_TRUE(fs::exists(host_path("tarvo/Records/ab")));
}

TEST_F(DosDirectoryTest, RemovingMovingAndReplacingByName) {
    DosDirectory other = DosDirectory::open("\\TARVO\\RECORDS\\SUB");
    ASSERT_TRUE(other);
    EXPECT_EQ(directory_.remove_file("CD"), DosError::none);
    EXPECT_FALSE(fs::exists(host_path("tarvo/Records/cd")));
    EXPECT_EQ(directory_.remove_file("CD"), DosError::file_not_found);
    EXPECT_EQ(directory_.remove_file("SUB"), DosError::access_denied);

    // The name is new in the other directory, so it is made in upper case there, whatever the
    // source was called.
    EXPECT_EQ(directory_.move_file("ef", other, "ef"), DosError::none);
    EXPECT_EQ(read_file("tarvo/Records/SUB/EF"), "mixed\r\n");
    // Source and target are both wrong for a move now; the missing source is what gets reported.
    EXPECT_EQ(directory_.move_file("ef", other, "ef"), DosError::file_not_found);
    // DOS never moves over a name, whatever its case.
    EXPECT_EQ(directory_.move_file("AB", other, "eF"), DosError::access_denied);
    EXPECT_EQ(read_file("tarvo/Records/SUB/EF"), "mixed\r\n");

    write_file("tarvo/Records/AB.$$$", "newer\r\n");
    // Unlike a move, a replacement may take over a name in use, and the temporary name is gone
    // afterwards.
    EXPECT_EQ(directory_.replace_file("ab.$$$", "ab"), DosError::none);
    EXPECT_EQ(read_file("tarvo/Records/AB"), "newer\r\n");
    EXPECT_FALSE(fs::exists(host_path("tarvo/Records/AB.$$$")));
    EXPECT_EQ(directory_.replace_file("ab.$$$", "ab"), DosError::file_not_found);
    EXPECT_EQ(directory_.check_writable("AB"), DosError::none);
    EXPECT_EQ(directory_.check_writable("SUB"), DosError::access_denied);
    EXPECT_EQ(directory_.check_writable("NONE"), DosError::file_not_found);
    EXPECT_EQ(directory_.sync(), DosError::none);
    EXPECT_EQ(directory_.sync_file_system(), DosError::none);

    // A rename within the directory: a new upper-case name, the old name in
    // any case, never over a name; the renamed file is found by its new name.
    EXPECT_EQ(directory_.rename_within("AB", "ab.rck"), DosError::none);
    EXPECT_EQ(read_file("tarvo/Records/AB.RCK"), "newer\r\n");
    EXPECT_FALSE(directory_.file_exists("AB"));
    write_file("tarvo/Records/gh", "lower\r\n");
    // gh was made on the host in lower case after directory_ had been opened, so the directory is
    // opened anew before the name is looked up.
    DosDirectory again = DosDirectory::open("\\TARVO\\RECORDS");
    // The refused rename must leave gh in place, which the next line relies on.
    EXPECT_EQ(again.rename_within("GH", "AB.RCK"), DosError::access_denied);
    EXPECT_EQ(again.rename_within("GH", "GH.RCK"), DosError::none);
    EXPECT_TRUE(again.file_exists("GH.RCK"));
    EXPECT_FALSE(fs::exists(host_path("tarvo/Records/gh")));
    EXPECT_EQ(again.rename_within("GH", "GH.RCK"), DosError::file_not_found);
}

// A temporary file replaces an existing, writable target under the
// target's own spelling; otherwise nothing moves and the step that refused
// is told.
TEST_F(DosDirectoryTest, ATemporaryFileReplacesOnlyAWritableTarget) {
    struct Case {
        const char* temporary;  // made beforehand when not null
        const char* target;
        DosError error;
        bool writable;
        const char* replaced;  // the host file that holds "newer" afterwards
    };
    for (const Case& c : {Case{"AB.$$$", "ab", DosError::none, true, "AB"},
                          Case{"CD.$$$", "CD", DosError::none, true, "cd"},
                          Case{"EF.$$$", "ef", DosError::none, true, "Ef"},
                          Case{nullptr, "AB", DosError::file_not_found, false, nullptr},
                          Case{"GH.$$$", "GH", DosError::file_not_found, false, "GH.$$$"},
                          Case{"SUB.$$$", "SUB", DosError::access_denied, false, "SUB.$$$"},
                          Case{"LINK.$$$", "LINK", DosError::access_denied, false, "LINK.$$$"}}) {
        std::string temporary = c.temporary ? c.temporary : "NONE.$$$";
        if (c.temporary) write_file("tarvo/Records/" + temporary, "newer\r\n");
        std::string name = std::string(c.target) + ".$$$";
        bool writable = !c.writable;
        EXPECT_EQ(directory_.replace_writable_file(name, c.target, writable), c.error) << c.target;
        EXPECT_EQ(writable, c.writable) << c.target;
        if (c.replaced) {
            EXPECT_EQ(read_file("tarvo/Records/" + std::string(c.replaced)), "newer\r\n");
        }
        if (c.writable) {
            EXPECT_FALSE(fs::exists(host_path("tarvo/Records/" + temporary)));
        }
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(host_path("tarvo/Records/LINK"))));
    EXPECT_EQ(read_file("tarvo/Records/AB"), "newer\r\n");
}

// The streamed listing gives what a directory search gives (each name once,
// upper case, no directories), and tells which entries it saw as regular files.
TEST_F(DosDirectoryTest, TheStreamedListingGivesEachFileOnceInUpperCase) {
    write_file("tarvo/Records/ab", "lower twin\r\n");
    std::map<std::string, bool> listed;
    EXPECT_EQ(directory_.for_each_file("*.*",
                                       [&](std::string_view name, bool regular) {
                                           EXPECT_TRUE(listed.emplace(name, regular).second)
                                               << name;
                                       }),
              DosError::none);
    EXPECT_EQ(listed,
              (std::map<std::string, bool>{
                  {"AB", true}, {"CD", false}, {"EF", false}, {"FIFO", false}, {"LINK", false}}));
}

// Many files read and removed at once, from several threads, answer as one
// at a time would: a name in another case is looked up, a missing one told,
// and a file not listed as regular is read only when it is one.
TEST_F(DosDirectoryTest, FilesAreReadAndRemovedManyAtOnce) {
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i) {
        names.push_back("F" + std::to_string(i));
        write_file("tarvo/Records/" + names.back(), std::to_string(i));
    }
    names.push_back("cd");
    names.push_back("GH");
    std::vector<std::string> contents;
    std::vector<DosError> errors;
    directory_.read_listed_files(names, contents, errors, 4);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(errors[i], DosError::none);
        EXPECT_EQ(contents[i], std::to_string(i));
    }
    EXPECT_EQ(contents[100], "lower\r\n");
    EXPECT_EQ(errors[101], DosError::file_not_found);
    // Unlisted, each file's type is asked: only regular files are read.
    std::vector<std::string> unlisted = names;
    for (const char* other : {"SUB", "FIFO", "LINK"}) unlisted.push_back(other);
    directory_.read_whole_files(unlisted, contents, errors, 4);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(contents[i], std::to_string(i));
    EXPECT_EQ(contents[100], "lower\r\n");
    EXPECT_EQ(errors[101], DosError::file_not_found);
    for (std::size_t i = 102; i < unlisted.size(); ++i) {
        EXPECT_EQ(errors[i], DosError::access_denied) << unlisted[i];
        EXPECT_EQ(contents[i], "") << unlisted[i];
    }

    directory_.remove_files(names, errors, 4);
    for (int i = 0; i < 101; ++i) EXPECT_EQ(errors[i], DosError::none) << names[i];
    EXPECT_EQ(errors[101], DosError::file_not_found);
    for (const std::string& name : names) EXPECT_FALSE(directory_.file_exists(name)) << name;
    EXPECT_TRUE(directory_.file_exists("AB"));
}

// Many files written at once, from several threads, each whole and closed:
// a name is made in upper case, an existing file is emptied first, and a
// directory, a link or a name with a separator is never written through.
TEST_F(DosDirectoryTest, FilesAreWrittenManyAtOnce) {
    write_file("tarvo/Records/F0.$$$", "an older and longer text\r\n");
    std::vector<std::string> names, contents;
    for (int i = 0; i < 100; ++i) {
        names.push_back("f" + std::to_string(i) + ".$$$");
        contents.push_back(std::string(static_cast<std::size_t>(i) * 97, 'x') + "\r\n");
    }
    struct Refused {
        const char* name;
        DosError error;
    };
    const Refused refused[] = {{"SUB", DosError::access_denied},
                               {"LINK", DosError::access_denied},
                               {"..", DosError::path_not_found},
                               {"SUB\\X", DosError::path_not_found}};
    for (const Refused& r : refused) {
        names.push_back(r.name);
        contents.push_back("never\r\n");
    }
    std::vector<DosDirectory::WrittenFile> results;
    directory_.write_files(names, contents, results, 4);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(results[i].error, DosError::none) << names[i];
        EXPECT_TRUE(results[i].created) << names[i];
        EXPECT_EQ(read_file("tarvo/Records/F" + std::to_string(i) + ".$$$"), contents[i]);
        EXPECT_FALSE(fs::exists(host_path("tarvo/Records/" + names[i]))) << names[i];
    }
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(results[100 + i].error, refused[i].error) << refused[i].name;
        EXPECT_FALSE(results[100 + i].created) << refused[i].name;
    }
    EXPECT_EQ(read_file("tarvo/Records/AB"), "upper\r\n");
    EXPECT_TRUE(fs::is_directory(host_path("tarvo/Records/SUB")));

    // A process that may open few files still writes every one.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit low = saved;
    low.rlim_cur = 40;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    names.resize(100);
    contents.resize(100);
    for (std::string& text : contents) text = "again\r\n";
    directory_.write_files(names, contents, results, 4);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(results[i].error, DosError::none) << names[i];
        EXPECT_EQ(read_file("tarvo/Records/F" + std::to_string(i) + ".$$$"), "again\r\n");
    }
}

TEST_F(DosDirectoryTest, AMissingDirectoryAnswersPathNotFoundForEveryService) {
    DosError error = DosError::none;
    DosDirectory missing = DosDirectory::open("\\TARVO\\NOWHERE", &error);
    EXPECT_FALSE(missing);
    EXPECT_EQ(error, DosError::path_not_found);
    std::string bytes;
    EXPECT_FALSE(missing.read_whole_file("AB", bytes, &error));
    EXPECT_EQ(error, DosError::path_not_found);
    EXPECT_FALSE(missing.open_file("AB", OpenMode::write, &error));
    EXPECT_EQ(error, DosError::path_not_found);
    EXPECT_EQ(missing.remove_file("AB"), DosError::path_not_found);
    EXPECT_EQ(missing.replace_file("AB.$$$", "AB"), DosError::path_not_found);
    EXPECT_EQ(directory_.move_file("AB", missing, "AB"), DosError::path_not_found);
    EXPECT_EQ(missing.sync(), DosError::path_not_found);
    std::vector<DosDirectory::WrittenFile> written;
    missing.write_files({"AB"}, {"new\r\n"}, written, 1);
    EXPECT_EQ(written.at(0).error, DosError::path_not_found);
    EXPECT_TRUE(fs::exists(host_path("tarvo/Records/AB")));
}

}  // namespace
}  // namespace tarvo::machine
