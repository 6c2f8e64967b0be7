// The programs' command lines as users type them: usage errors, --help,
// a terminal that cannot show the screen, a lesson named by a host path,
// and leaving from the small-terminal notice.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/harness/temp_lab.h"
#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

// Checks what the programs do with their arguments, either through the shell or on a terminal. The
// fixture gives each test a temporary directory holding a one-question lesson, with an empty start
// directory beside it. Refusals and help texts are judged by exit status and captured output, so
// they need no terminal. The tests that play the lesson or meet the size notice run the player in
// a tmux session and wait for text on its screen before sending keys.
const std::string bin = TARVO_BIN_DIR;

class CommandLineEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.made());
        lab.make_directories({"start"});
        // The unnamed stream closes at the end of this statement, so the lesson is fully written
        // before a program opens it.
        std::ofstream(lab / "Q.LSN", std::ios::binary)
            << "@ <NOD> <NOPR>\r\n#1\r\n? Type yes:\r\n+ yes ;Well done.\r\n";
    }
    // Runs `command` in the start directory; its exit status, and its
    // standard error in `err`.
    int run(const std::string& command, std::string& err) {
        // The redirections come after the cd, so ../err.txt lands in the lab's root, where the
        // read below looks for it. Each run truncates it, so one case can't match the message of
        // the case before. Input from /dev/null gives end of file to a program that tries to read.
        int status = lab.run("cd start && " + command + " >/dev/null 2>../err.txt </dev/null");
        err = lab.read("err.txt");
        return status;
    }
    TempLab lab;
};

TEST_F(CommandLineEndToEnd, UnknownOptionsExtraLessonsAndADumbTerminalAreRefused) {
    struct Case {
        std::string command;
        const char* message;
    };
    // A message containing a line feed also requires the usage text to start on the line right
    // after the error.
    const Case cases[] = {
        {bin + "/player --bogus", "player: unknown option '--bogus'\nusage: player"},
        {bin + "/player -x", "player: unknown option '-x'\nusage: player"},
        {bin + "/rplayer ../Q.LSN ../Q.LSN", "rplayer: one lesson at a time"},
        {"TERM=dumb " + bin + "/player ../Q.LSN", "cannot show the TARVO screen"},
        {bin + "/capupdate 2 --dry-run", "capupdate: unknown option '--dry-run'\nusage: capupdate"},
        {bin + "/stureport --class A", "usage: stureport"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(run(c.command, err), 2) << c.command;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.command << "\n" << err;
    }
}

TEST_F(CommandLineEndToEnd, EveryProgramsHelpSaysWhatItDoesAndWhichFilesItUses) {
    struct Case {
        const char* program;
        const char* says;
    };
    const Case cases[] = {
        {"player", "LESSON.LSN"},
        {"rplayer", "Cyrillic"},
        {"recupdate", "\\TARVO\\TRANSACT\\*.REC"},
        {"capupdate", "at most N"},
        {"stureport", "/CLASS name"},
        {"qtally", "\\TARVO\\CAPTURE"},
        // What it asks, and only that.
        {"qtally", "It asks two questions: the lesson script"},
    };
    for (const Case& c : cases) {
        std::string line = "'" + bin + "/" + c.program + "' --help";
        // The pipe carries standard output alone, so help written to standard error would fail the
        // checks below.
        std::FILE* pipe = ::popen(line.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string help;
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) help.append(buffer, got);
        // Zero here means a normal exit with status 0.
        EXPECT_EQ(::pclose(pipe), 0) << c.program;
        EXPECT_TRUE(help.starts_with(std::string("usage: ") + c.program)) << help;
        EXPECT_NE(help.find(c.says), std::string::npos) << help;
        EXPECT_NE(help.find("--drive X=DIR"), std::string::npos) << help;
    }
}

TEST_F(CommandLineEndToEnd, ALessonOutsideTheStartDirectoryIsPlayedFromItsHostPath) {
    TmuxSession session(lab.command(bin + "/player", {"../Q.LSN"}, "start"));
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.wait_for_text("Type yes:")) << session.last_screen();
    session.send_text("yes");
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("Well done.")) << session.last_screen();
}

TEST_F(CommandLineEndToEnd, TheSmallTerminalNoticeSaysHowToLeaveAndQLeaves) {
    // One row short of the 25 needed, while the width just fits, so the height alone brings up the
    // notice.
    TmuxSession session(lab.command(bin + "/player", {"../Q.LSN"}, "start"), TmuxSize{80, 24});
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.wait_for_text("This one is 80 x 24")) << session.last_screen();
    EXPECT_NE(session.last_screen().find("Esc or q leaves."), std::string::npos);
    session.send_text("q");
    ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
}

}  // namespace
}  // namespace tarvo::testing
