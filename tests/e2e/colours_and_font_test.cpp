// The colours and the Cyrillic screen font on a real terminal (tmux): the
// colour menu recolours every window at once and F9 puts the colours back;
// the Russian edition shows its lesson in the shipped font and judges it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/harness/temp_lab.h"
#include "tests/harness/tmux_session.h"
#include "tests/harness/vterm_screen.h"

namespace tarvo::testing {
namespace {

class ColoursAndFontEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lab.made()); }
    // The pane with its colours, read back through a terminal in memory.
    static void read_back(TmuxSession& session, VtermScreen& screen) {
        std::string captured = session.capture(true);
        // A line feed after the last row would scroll the first one away.
        while (!captured.empty() && captured.back() == '\n') captured.pop_back();
        std::string bytes = "\x1b[H\x1b[2J";
        for (char c : captured) {
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        screen.feed(bytes);
    }
    static std::string rgb(const TerminalColour& colour) {
        return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
               std::to_string(colour.blue);
    }

    TempLab lab;
};

// Where `text` starts on the screen as last read: {row, column}, or {-1, -1}.
std::pair<int, int> position_of(const std::string& screen, std::string_view text) {
    int row = 0;
    std::size_t line_start = 0;
    while (line_start <= screen.size()) {
        std::size_t line_end = screen.find('\n', line_start);
        if (line_end == std::string::npos) line_end = screen.size();
        std::string_view line(screen.data() + line_start, line_end - line_start);
        if (std::size_t column = line.find(text); column != std::string_view::npos)
            return {row, static_cast<int>(column)};
        line_start = line_end + 1;
        ++row;
    }
    return {-1, -1};
}

// The colour menu opened with F2 from the lesson menu of a signed-in session.
// The unselected lesson entry is in normal text; the menu's first help line
// at row 7, column 38 and its "Normal text" label at column 20 are in the
// colours of the item being changed.
TEST_F(ColoursAndFontEndToEnd, TheColourMenuRecoloursEveryWindowAtOnceAndF9PutsItBack) {
    lab.make_directories({"TARVO/TRANSACT/LOGFILES", "TARVO/LAB1"});
    std::ofstream(lab / "TARVO/TRANSACT/ROLL") << "BEN:Ben Hall:LAB1:C1\r\n";
    for (const char* lesson : {"TARVO/LAB1/COLOURS.LSN", "TARVO/LAB1/VERBS.LSN"})
        std::ofstream(lab / lesson) << "C  A lesson\r\n#1\r\n? Q\r\n+ a\r\n";
    TmuxSession session(lab.command(built_program("player")), {}, {"COLORTERM=truecolor"});
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.wait_for_text("TARVO ID:")) << session.last_screen();
    session.send_text("BEN");
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("COLOURS")) << session.last_screen();
    auto [row, column] = position_of(session.last_screen(), "COLOURS");
    ASSERT_GE(row, 0);
    VtermScreen screen;
    read_back(session, screen);
    // The defaults: white (63) on blue (9) for normal text.
    EXPECT_EQ(rgb(screen.cell(row, column).foreground), "255,255,255");
    EXPECT_EQ(rgb(screen.cell(row, column).background), "0,0,255");

    session.send_keys({"F2"});
    ASSERT_TRUE(session.wait_for_text("COLOR MENU")) << session.last_screen();
    // Up: normal text's background 9 becomes 10 (rgbRGB 001010: green 2, blue 1).
    session.send_keys({"Up"});
    ASSERT_TRUE(session.wait_until([&](const std::string&) {
        read_back(session, screen);
        return rgb(screen.cell(row, column).background) == "0,170,85";
    })) << session.last_screen();
    EXPECT_EQ(rgb(screen.cell(7, 38).background), "0,170,85");  // the menu's own help line
    EXPECT_EQ(rgb(screen.cell(7, 20).background), "0,170,85");  // the label in its item's colour

    session.send_keys({"F9"});
    ASSERT_TRUE(session.wait_until([&](const std::string& text) {
        read_back(session, screen);
        return text.find("COLOR MENU") == std::string::npos &&
               rgb(screen.cell(row, column).background) == "0,0,255";
    })) << session.last_screen();
    EXPECT_EQ(rgb(screen.cell(row, column).foreground), "255,255,255");

    session.send_keys({"Escape"});
    ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
}

TEST_F(ColoursAndFontEndToEnd, TheRussianEditionShowsItsFontAndJudgesARussianLesson) {
    // The lesson in the Russian screen font's bytes: "Как по-русски cat?"
    // and the answer "кошка".
    std::ofstream(lab / "KOT.LSN", std::ios::binary)
        << "@ <NOD> <NOPR>\r\n#1\r\n? \x89\x98\xA1 \xA7\xA6-\xA8\xAC\xA9\xA9\xA1\xA0 cat?\r\n"
           "+ \xA1\xA6\xB0\xA1\x98 ; \x81\x9C\xA8\xA4\xA6!\r\n";
    TmuxSession session(lab.command(built_program("rplayer"), {"KOT.LSN"}));
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.wait_for_text("Как по-русски cat?")) << session.last_screen();
    EXPECT_NE(session.capture().find("F2 to Russian"), std::string::npos) << session.last_screen();
    // F2 switches to the Cyrillic layer; k o w k a type к о ш к а.
    session.send_keys({"F2"});
    ASSERT_TRUE(session.wait_for_text("F2 to English")) << session.last_screen();
    session.send_text("kowka");
    ASSERT_TRUE(session.wait_for_text("║кошка")) << session.last_screen();
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("Press any key to receive score")) << session.last_screen();
    session.send_keys({"Space"});
    // Right at the first try: the lesson is completed.
    ASSERT_TRUE(session.wait_for_text("You have completed")) << session.last_screen();
    EXPECT_NE(session.capture().find("1st try (  1)"), std::string::npos) << session.last_screen();
    session.send_keys({"Escape"});
    ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
}

}  // namespace
}  // namespace tarvo::testing
