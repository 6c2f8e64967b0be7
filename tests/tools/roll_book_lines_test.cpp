// One line room for the roll book in every reader: a line of 79 characters
// (UTF-8 or not) is a student in sign-in, recupdate, stureport and
// labreport; a longer one is left out by all of them, and the tools say so.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "lesson/panic.h"
#include "player/recorder/session_record.h"
#include "tests/tools/tools_fixture.h"
#include "tools/labreport/labreport.h"
#include "tools/recupdate/recupdate.h"
#include "tools/stureport/stureport.h"

namespace tarvo::testing {
namespace {

// A roll book line of exactly `characters` characters for `id`, its name
// padded with `letter` (one character, maybe two UTF-8 bytes).
std::string roll_line(const std::string& id, std::size_t characters, const std::string& letter) {
    const std::string rest = ":LAB1:C1";
    std::string name;
    for (std::size_t i = id.size() + 1 + rest.size(); i < characters; ++i) name += letter;
    return id + ":" + name + rest;
}

class RollBookLinesTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        write_dos_text("TARVO/TRANSACT/CLASSES", "Lab one:Mr Smith:C1\n");
        // Line 2 is one character too long; é is two bytes in UTF-8.
        write_dos_text("TARVO/TRANSACT/ROLL", roll_line("FIT", 79, "a") + "\n" +
                                                  roll_line("LONG", 80, "b") + "\n" +
                                                  roll_line("ACC", 79, "\xC3\xA9") + "\n");
        make_directory("TARVO/LAB1");
        for (const char* id : {"FIT", "LONG", "ACC"}) {
            write_dos_text(std::string("TARVO/RECORDS/") + id, "\\TARVO\\LAB1\\L1:1,5/5\n");
        }
        player::set_panic_observer([this](std::string_view shown) { panics += shown; });
    }
    void TearDown() override {
        player::set_panic_observer({});
        ToolsFixture::TearDown();
    }
    std::string panics;
    const std::string message =
        "\\tarvo\\transact\\roll, line 2: longer than 79 characters, left out";
};

TEST_F(RollBookLinesTest, EveryReaderTakesTheSameLinesAndTheToolsNameTheLongOne) {
    std::ostringstream out, err;
    EXPECT_EQ(
        tools::run_stureport({"/FILE", "REPORT.TXT", "/CLASS", "Lab one"}, {}, std::cin, out, err),
        0);
    EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    std::string report = read_dos_text("REPORT.TXT");
    EXPECT_NE(report.find("FIT - "), std::string::npos) << report;
    EXPECT_NE(report.find("ACC - "), std::string::npos) << report;
    EXPECT_EQ(report.find("LONG"), std::string::npos) << report;

    std::ostringstream recupdate_out, recupdate_err;
    tools::run_recupdate({}, recupdate_out, recupdate_err);
    EXPECT_NE(recupdate_err.str().find(message), std::string::npos) << recupdate_err.str();

    std::ostringstream labreport_out, labreport_err;
    EXPECT_EQ(tools::run_labreport({}, labreport_out, labreport_err), 0) << labreport_err.str();
    EXPECT_NE(labreport_out.str().find("warning: " + message), std::string::npos)
        << labreport_out.str();

    // The sign-in's lookup (which moves into the transaction directory) last.
    for (const char* id : {"FIT", "ACC"}) EXPECT_TRUE(player::find_in_roll_book(id)) << id;
    EXPECT_FALSE(player::find_in_roll_book("LONG"));
    EXPECT_EQ(panics, "");
}

}  // namespace
}  // namespace tarvo::testing
