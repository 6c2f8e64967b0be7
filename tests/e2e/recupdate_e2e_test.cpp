// The real recupdate binary, started in a laboratory directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/harness/temp_lab.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh lab holding the transaction and record directories. A test writes its
// input files, starts the binary in a child process, and then judges it by its exit status, the
// two captured output streams and the files in the lab.
class RecupdateBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab_.made());
        lab_.make_directories({"TARVO/TRANSACT", "TARVO/RECORDS/ERRORS"});
    }

    void write(const std::string& relative, const std::string& text) {
        lab_.write_dos_text(relative, text);
    }
    std::string read(const std::string& relative) { return lab_.read(relative); }

    // Runs the binary with the lab as its start directory; returns its exit status.
    int run_recupdate() {
        // The path is looked up before the fork, so a failed expectation or exception here would
        // stay in the test process.
        std::string binary = built_program("recupdate");
        pid_t child = ::fork();
        if (child == 0) {
            // The child leaves through _exit on failure, which skips the exit handlers and
            // buffered output it inherited from the test program. 126 means the lab could not be
            // entered, 127 that the binary could not be started.
            if (::chdir(lab_.path().c_str()) != 0) ::_exit(126);
            // Opened after chdir, so the relative names land in the lab, where read() finds them.
            int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int none = ::open("/dev/null", O_RDONLY);
            ::dup2(none, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            ::execl(binary.c_str(), "recupdate", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal has no exit status; -1 then matches neither status the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempLab lab_;
};

TEST_F(RecupdateBinaryTest, MergesTheLaboratoryOfItsStartDirectory) {
    write("TARVO/TRANSACT/ROLL", "AB:Ann Berg:CLASS1:C1\n");
    write("TARVO/RECORDS/AB", "\\TARVO\\C1\\L1:1700000000,50/10\n");
    // The lesson line adds 1700000100,80/10 behind the 50/10 entry already in AB's record.
    write("TARVO/TRANSACT/AB1.REC",
          "AB\n1700000000\n1700000100:\\TARVO\\C1\\L1:80/10\n1700000900\n");
    // ZZ is not in ROLL and the file stops after its lesson line, which accounts for the two
    // messages expected in the log. The 5/5 result is still recorded.
    write("TARVO/TRANSACT/ZZ1.REC", "ZZ\n1700000000\n1700000100:\\TARVO\\C1\\L2:5/5\n");
    ASSERT_EQ(run_recupdate(), 0) << read("stderr.txt");
    EXPECT_EQ(read("stdout.txt"),
              "\nReading student ids and class assignments.\n"
              "Checking transaction files.\n"
              "Reading transaction files.\n"
              "Sorting transaction records.\n"
              "Updating student records - \n"
              "\tAB1.REC\n"
              "\tZZ1.REC\n"
              "Deleting temporary files.\n"
              "Recording errors.\n"
              "Records update completed!\n");
    EXPECT_EQ(read("stderr.txt"), "");
    EXPECT_EQ(read("TARVO/RECORDS/AB"), "\\TARVO\\C1\\L1:1700000000,50/10:1700000100,80/10\r\n");
    EXPECT_EQ(read("TARVO/RECORDS/ZZ"), "\\TARVO\\C1\\L2:1700000100,5/5\r\n");
    EXPECT_FALSE(fs::exists(lab_ / "TARVO/TRANSACT/AB1.REC"));
    EXPECT_TRUE(fs::exists(lab_ / "TARVO/RECORDS/ERRORS/ZZ1.REC"));
    std::string log = read("TARVO/RECORDS/ERRORS/ERROR.LOG");
    // Only the start is compared, because the generation time that follows differs from run to
    // run.
    EXPECT_TRUE(log.starts_with("\r\n\r\n\t\t\t***  TARVO ERROR LOG ***\r\n\r\nGenerated on:  "))
        << log;
    EXPECT_NE(
        log.find("\r\nFile: ZZ1.REC - Student: ZZ\r\nLogout time not in transaction record.\r\n"
                 "No class for student.\r\n"),
        std::string::npos)
        << log;
}

TEST_F(RecupdateBinaryTest, SaysTheDatabaseIsUpToDateWhenNothingWaits) {
    write("TARVO/TRANSACT/ROLL", "AB:Ann Berg:CLASS1:C1\n");
    EXPECT_EQ(run_recupdate(), 1);
    EXPECT_EQ(read("stderr.txt"), "Tarvo database is up to date!\n");
}

}  // namespace
}  // namespace tarvo::testing
