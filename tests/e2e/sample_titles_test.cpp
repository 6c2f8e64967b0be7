// The sample laboratory's lessons saved as UTF-8 show their title lines in
// the lesson menu in their own letters, in both editions.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/temp_lab.h"
#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

struct SampleTitle {
    const char* program;
    const char* id;
    std::vector<std::string> keys;  // from the menu's first selection to the lesson
    const char* title;              // the script's first line after its C
};

const SampleTitle titles[] = {
    // COLOURS, DICTEE, DIRECTIV, FRENCH, ...: the selection starts on the
    // second entry.
    {"player", "ANNA", {"Right", "Right"}, "French: greetings and the café"},
    {"rplayer", "OLGA", {}, "Русский: привет"},
};

class SampleTitles : public ::testing::TestWithParam<SampleTitle> {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.made());
        std::filesystem::copy(TARVO_SOURCE_DIR "/demo", lab.path(),
                              std::filesystem::copy_options::recursive);
    }
    TempLab lab;
};

// Row `row` of a captured screen.
std::string screen_row(const std::string& screen, int row) {
    std::istringstream lines(screen);
    std::string line;
    for (int i = 0; i <= row && std::getline(lines, line); ++i) {
    }
    return line;
}

TEST_P(SampleTitles, TheMenusDescriptionLineShowsTheTitleInItsOwnLetters) {
    const SampleTitle& t = GetParam();
    TmuxSession session(lab.command(built_program(t.program)));
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.wait_for_text("ID")) << session.last_screen();
    session.send_text(t.id);
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("Tarvo directory for")) << session.last_screen();
    if (!t.keys.empty()) session.send_keys(t.keys);
    ASSERT_TRUE(session.wait_for_text(t.title)) << session.last_screen();
    // The description line is row 5 of the menu window: screen row 6, the
    // title centred in the 78 columns of the window's text.
    std::string row = screen_row(session.capture(), 6);
    EXPECT_NE(row.find(t.title), std::string::npos) << row;
    session.send_keys({"Escape"});
    EXPECT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
}

void PrintTo(const SampleTitle& title, std::ostream* out) {
    *out << title.program;
}

INSTANTIATE_TEST_SUITE_P(Editions, SampleTitles, ::testing::ValuesIn(titles),
                         [](const ::testing::TestParamInfo<SampleTitle>& info) {
                             return std::string(info.param.program);
                         });

}  // namespace
}  // namespace tarvo::testing
