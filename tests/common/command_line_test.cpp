// The command line as users type it: host options, unknown options, and a
// lesson named by a host path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/host/host_options.h"
#include "common/machine/dos_files.h"
#include "common/machine/drives.h"
#include "common/machine/lesson_argument.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::machine {
namespace {

namespace fs = std::filesystem;

struct ParseCase {
    std::vector<std::string> argv;  // after the program name
    OptionStyle style;
    bool well_formed;
    std::vector<std::string> arguments;
};

ParsedCommandLine parse(std::vector<std::string> words, OptionStyle style) {
    words.insert(words.begin(), "program");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return parse_host_options(static_cast<int>(argv.size()), argv.data(), style);
}

TEST(HostOptionsTest, OptionsTheProgramDoesNotKnowAreUsageErrors) {
    const auto tools = OptionStyle::double_dash;
    const auto player = OptionStyle::any_dash;
    const ParseCase cases[] = {
        {{"--drive", "A=/tmp", "L.LSN"}, player, true, {"L.LSN"}},
        {{"--bogus"}, player, false, {}},
        {{"-x"}, player, false, {}},
        {{"L.LSN", "--bogus"}, player, false, {}},
        // `--` ends the options: what follows is the program's own.
        {{"--", "-x.LSN"}, player, true, {"-x.LSN"}},
        {{"L.LSN", "--", "--x"}, player, true, {"L.LSN", "--x"}},
        // The tools' own arguments: stureport's switches, capupdate's count.
        {{"/FILE", "out.txt", "/CLASS", "A"}, tools, true, {"/FILE", "out.txt", "/CLASS", "A"}},
        {{"-5"}, tools, true, {"-5"}},
        {{"2", "--verbose"}, tools, false, {}},
        {{"--printer", "--", "x"}, tools, true, {"x"}},
        {{"--display", "9"}, tools, false, {}},
    };
    for (const ParseCase& c : cases) {
        ParsedCommandLine parsed = parse(c.argv, c.style);
        std::string shown;
        for (const std::string& word : c.argv) shown += word + " ";
        EXPECT_EQ(parsed.error.empty(), c.well_formed) << shown << parsed.error;
        if (c.well_formed) {
            EXPECT_EQ(parsed.arguments, c.arguments) << shown;
        }
    }
}

class LessonArgumentTest : public testing::LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        outside_ = host_path("elsewhere");
        // O: is a directory inside the fixture's lab, so the lab's other
        // directory lies outside every drive.
        make_directory("lab/TARVO/LAB1");
        write_file("lab/TARVO/LAB1/IN.LSN", "#1\n");
        write_file("elsewhere/OUT.LSN", "#1\n");
        write_file("elsewhere/SECRET.TXT", "x");
        drive_table().unmap_all();
        drive_table().map('O', host_path("lab"));
        drive_table().select_drive('O');
    }
    fs::path outside_;
};

TEST_F(LessonArgumentTest, ADosPathStaysAsItIs) {
    EXPECT_EQ(lesson_argument_dos_path("TARVO\\LAB1\\IN.LSN"), "TARVO\\LAB1\\IN.LSN");
    EXPECT_EQ(lesson_argument_dos_path("NOSUCH.LSN"), "NOSUCH.LSN");
    EXPECT_EQ(drive_table().current_drive(), 'O');
}

TEST_F(LessonArgumentTest, AHostPathInsideTheLaboratoryBecomesItsDosPath) {
    fs::path inside = host_path("lab/TARVO/LAB1/IN.LSN");
    EXPECT_EQ(lesson_argument_dos_path(inside.string()), "O:\\TARVO\\LAB1\\IN.LSN");
    EXPECT_EQ(drive_table().current_drive(), 'O');
}

TEST_F(LessonArgumentTest, AHostPathOutsideGetsADriveOfItsOwnAndNothingMore) {
    // As typed: relative to the start directory, climbing out with `..`.
    std::string typed = fs::relative(outside_ / "OUT.LSN", fs::current_path()).string();
    ASSERT_NE(typed.find(".."), std::string::npos) << typed;
    std::string dos = lesson_argument_dos_path(typed);
    EXPECT_EQ(dos, "D:\\OUT.LSN");
    EXPECT_EQ(drive_table().current_drive(), 'D');
    EXPECT_TRUE(file_exists("OUT.LSN"));
    EXPECT_TRUE(file_exists("SECRET.TXT"));  // the lesson's own directory
    // The sandbox holds: nothing above the lesson's directory is reachable.
    EXPECT_FALSE(file_exists("..\\lab\\TARVO\\LAB1\\IN.LSN"));
    EXPECT_TRUE(file_exists("O:\\TARVO\\LAB1\\IN.LSN"));
}

}  // namespace
}  // namespace tarvo::machine
