// What a player stopped half way through making a record file leaves in the
// transaction directory: the tools remove its temporary file, and leave a
// record file still waiting for its first lines, until no player can be
// writing either (two hours by the file's time, before the directory's last
// change).

#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/tools_fixture.h"
#include "tools/capupdate/capupdate.h"
#include "tools/recupdate/recupdate.h"

namespace tarvo::tools {
namespace {

constexpr std::int64_t minutes = 60;
constexpr std::int64_t hours = 60 * minutes;

class LeftoverFilesTest : public testing::ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        write_dos_text("TARVO/TRANSACT/ROLL", "AB:Ann Berg:C1:C1\nSTUDA:Stu A:C1:C1\n");
    }
    // A file of the transaction directory, last written `age` seconds ago;
    // the directory itself changes now (the tools go by the directory's
    // last change, both times by the clock of the disk that holds them).
    void transact_file(const std::string& name, std::string_view text, std::int64_t age) {
        write_dos_text("TARVO/TRANSACT/" + name, text);
        set_file_age("TARVO/TRANSACT/" + name, age);
    }
    bool in_transact(const std::string& name) const { return exists("TARVO/TRANSACT/" + name); }
    static int recupdate() {
        std::ostringstream out, err;
        return run_recupdate({}, out, err);
    }
};

// A temporary file is never read: it holds only what its player had not yet
// recorded. Each tool removes the player's ones that are old enough, and
// only those.
TEST_F(LeftoverFilesTest, EachToolRemovesThePlayersTemporaryFilesOnceNoPlayerCanBeWritingThem) {
    struct Tool {
        const char* name;
        std::function<void()> run;
    };
    const Tool tools[] = {
        {"recupdate", [] { recupdate(); }},
        {"capupdate 3",
         [] {
             std::ostringstream out, err;
             run_capupdate({"3"}, out, err);
         }},
        {"capupdate",
         [] {
             std::ostringstream out, err;
             run_capupdate({}, out, err);
         }},
    };
    struct Leftover {
        const char* name;
        std::int64_t age;
        bool kept;
    };
    const Leftover leftovers[] = {
        {"0123456789ABCDEF.TMP", 2 * hours, false},
        {"00000000DEADBEEF.TMP", 3 * hours, false},
        {"FEDCBA9876543210.TMP", 119 * minutes, true},  // its player may still be at it
        {"1111111111111111.TMP", 0, true},
        // A clock hours off says nothing of the file: taken as old.
        {"2222222222222222.TMP", -3 * hours, false},
        {"3333333333333333.TMP", -1 * hours, true},
        // Not a name the players make: not the tools' to remove.
        {"NOTES.TMP", 3 * hours, true},
        {"0123456789ABCDEF.TXT", 3 * hours, true},
    };
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);
        for (const Leftover& leftover : leftovers)
            transact_file(leftover.name, "STUDA\n", leftover.age);
        tool.run();
        for (const Leftover& leftover : leftovers) {
            EXPECT_EQ(in_transact(leftover.name), leftover.kept) << leftover.name;
        }
    }
}

// Where names are made by an exclusive create, a transaction file exists
// for a moment before its first lines are in it: recupdate leaves it to its
// player, and sets it aside as an empty file only once it is old.
TEST_F(LeftoverFilesTest, ATransactionFileWithoutItsFirstLinesWaitsUntilItIsOld) {
    transact_file("AB1.REC", "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:3/4\n1700000200\n",
                  3 * hours);
    transact_file("STUD1234.REC", "", 30);
    transact_file("STUD1235.REC", "STUDA\n", 10 * minutes);
    EXPECT_EQ(recupdate(), 0);
    EXPECT_EQ(read_dos_text("TARVO/RECORDS/AB"), "\\TARVO\\C1\\L1:1700000100,3/4\n");
    for (const char* name : {"STUD1234.REC", "STUD1235.REC"}) {
        EXPECT_TRUE(in_transact(name)) << name;
        EXPECT_FALSE(exists("TARVO/RECORDS/ERRORS/" + std::string(name))) << name;
    }
    EXPECT_EQ(read_dos_text("TARVO/RECORDS/ERRORS/ERROR.LOG").find("STUD123"), std::string::npos);

    // Nothing came in two hours: the player stopped, and the files go aside.
    transact_file("STUD1234.REC", "", 2 * hours);
    transact_file("STUD1235.REC", "STUDA\n", 2 * hours);
    EXPECT_EQ(recupdate(), 0);
    for (const char* name : {"STUD1234.REC", "STUD1235.REC"}) {
        EXPECT_FALSE(in_transact(name)) << name;
        EXPECT_TRUE(exists("TARVO/RECORDS/ERRORS/" + std::string(name))) << name;
    }
    std::string log = read_dos_text("TARVO/RECORDS/ERRORS/ERROR.LOG");
    EXPECT_NE(log.find("File: STUD1234.REC - Student: \nUser ID not found in transaction record."),
              std::string::npos)
        << log;
    EXPECT_NE(
        log.find("File: STUD1235.REC - Student: STUDA\nLogin time not in transaction record."),
        std::string::npos)
        << log;
}

// The same for a capture file without its id line: while its student has a
// session going on, capupdate's batch pass leaves it to its player instead of
// setting it aside as an empty file, until it is old.
TEST_F(LeftoverFilesTest, ACaptureFileWithoutItsIdLineWaitsWhileItsPlayerMayWriteIt) {
    make_directory("TARVO/CAPTURE/C1");
    write_dos_text("TARVO/C1/L1.LSN", "C Lesson one\nLOG\n#T1\n?Say yes\n+yes\n");
    std::string login = std::to_string(std::time(nullptr) - 10 * minutes);
    transact_file("STUD1234.REC", "STUDA\n" + login + "\n", 10 * minutes);
    transact_file("STUD1235.CAP", "", 30);
    transact_file("AB1.CAP", "AB\n1700000100:\\TARVO\\C1\\L1\nT1:+:a\n", 30);
    std::ostringstream out, err;
    EXPECT_EQ(run_capupdate({"1"}, out, err), 0) << out.str() << err.str();
    EXPECT_FALSE(in_transact("AB1.CAP"));
    EXPECT_TRUE(in_transact("STUD1235.CAP"));
    EXPECT_FALSE(exists("TARVO/RECORDS/ERRORS/STUD1235.CAP"));
    EXPECT_EQ(read_dos_text("TARVO/CAPTURE/C1/L1"), "#T1\n+:AB:a\n");
    EXPECT_EQ(err.str().find("STUD1235"), std::string::npos) << err.str();

    // Two hours without its id line: its player stopped; the file goes aside.
    transact_file("STUD1235.CAP", "", 2 * hours);
    std::ostringstream out_later, err_later;
    EXPECT_EQ(run_capupdate({"1"}, out_later, err_later), 0);
    EXPECT_FALSE(in_transact("STUD1235.CAP"));
    EXPECT_TRUE(exists("TARVO/RECORDS/ERRORS/STUD1235.CAP"));
}

}  // namespace
}  // namespace tarvo::tools
