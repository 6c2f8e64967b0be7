/*
 * Runs real programs through run_program and checks the status it returns, the display calls made
 * around a run, and which programs are refused. The fixture's display appends one letter per call
 * to log_, so comparing a string checks both the calls and their order. The last test changes PATH
 * to see where find_program looks.
 */
#include "common/host/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/machine/test_machine.h"

namespace tarvo::machine {
namespace {

// Records how the terminal is handed over.
class HandOverDisplay final : public DisplaySink {
public:
    explicit HandOverDisplay(std::string& log) : log_(log) {}
    void present(const VideoState&) override { log_ += 'p'; }
    void bell() override {}
    void suspend() override { log_ += 's'; }
    void resume() override { log_ += 'r'; }

private:
    std::string& log_;
};

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        install_test_machine();
        // The machine takes over the display, but the display only refers to log_, so the test can
        // still read the calls made on it.
        install_machine(std::make_unique<HandOverDisplay>(log_), nullptr, nullptr);
    }
    std::string log_;
};

TEST_F(ProcessTest, TheExitStatusComesBackAndTheTerminalIsHandedOverAndBack) {
    EXPECT_EQ(run_program("true", {}), 0);
    // Checked before the next runs because log_ keeps growing: one suspend, then one resume, and
    // no present between them.
    EXPECT_EQ(log_, "sr");
    EXPECT_EQ(run_program("sh", {"-c", "exit 3"}), 3);
    // $$ is the shell's own process id, so the shell dies of SIGTERM, 15, and 143 is expected.
    EXPECT_EQ(run_program("sh", {"-c", "kill -TERM $$"}), 128 + 15);
}

TEST_F(ProcessTest, ArgumentsReachTheProgramAsTheyStandWithoutAShell) {
    // Through a shell "a b" would be two words and ";" would end the command.
    EXPECT_EQ(run_program("test", {"a b;c", "=", "a b;c"}), 0);
    EXPECT_EQ(run_program("test", {"$HOME", "=", std::string("$") + "HOME"}), 0);
}

TEST_F(ProcessTest, AProgramThatCannotBeFoundIsNotStartedAndTheScreenIsLeftAlone) {
    EXPECT_EQ(run_program("tarvo-no-such-program", {}), -1);
    EXPECT_EQ(run_program("/nonexistent/true", {}), -1);
    EXPECT_EQ(run_program("", {}), -1);
    // Still empty after all three failures: the lookup has to fail before the terminal is
    // suspended.
    EXPECT_EQ(log_, "");
}

TEST_F(ProcessTest, ForbiddenProgramsAreNeverStarted) {
    std::string marker =
        (std::filesystem::temp_directory_path() / ("tarvo-forbidden-" + std::to_string(::getpid())))
            .string();
    // Forbidding lasts for the process, so it happens in a child.
    EXPECT_EXIT(
        {
            forbid_programs();
            bool refused = run_program("touch", {marker}) == -1 && run_program("true", {}) == -1;
            std::exit(refused && log_.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Checked in the parent, since a file made by touch would outlive the child.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(FindProgramTest, ProgramsAreFoundAlongPathWhenExecutable) {
    auto directory =
        std::filesystem::temp_directory_path() / ("tarvo-path-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "runnable") << "#!/bin/sh\n";
    std::ofstream(directory / "plain") << "text\n";
    ::chmod((directory / "runnable").c_str(), 0755);
    std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ("/nonexistent:" + directory.string()).c_str(), 1);
    EXPECT_EQ(find_program("runnable"), (directory / "runnable").string());
    EXPECT_EQ(find_program("plain"), "");
    EXPECT_EQ(find_program("sh"), "");  // not along this PATH
    ::setenv("PATH", saved_path.c_str(), 1);
    // PATH is already restored here, so the file is found by its own path and not by a search.
    EXPECT_EQ(find_program((directory / "runnable").string()), (directory / "runnable").string());
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace tarvo::machine
