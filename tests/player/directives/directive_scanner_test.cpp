// The directive table, argument reading and the scanner of put_text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/directives/arguments.h"
#include "player/directives/deferral.h"
#include "player/directives/directive_table.h"
#include "tests/player/directives/directive_fixture.h"

namespace tarvo::player {
namespace {

using testing::DirectiveFixture;

// The order is part of the behaviour, since a search takes the first keyword that is a prefix of
// the text. DELAY and DIR must stand before D, NAME before N and EXEC before E, or the short
// keyword would take the long one's directives. Other tests here also rely on the slot numbers.
TEST(DirectiveTable, HoldsTheKeywordsInTheirOrderThenTheSoundAndSevenFreeSlots) {
    const std::vector<std::string_view> keywords = {
        "UNG",   "BO",   "UL",   "UN",   "RE",   "RV",  "FL",   "NAME", "BEEP", "N",
        "DELAY", "BLA",  "CLE",  "SIZE", "POP",  "TOP", "ADD",  "DEL",  "INS",  "TYP",
        "M",     "GLUE", "RAND", "DIR",  "F1",   "F2",  "F3",   "F4",   "F5",   "F6",
        "F7",    "F8",   "F9",   "F10",  "D",    "T",   "Q",    "IM",   "CUR",  "CE",
        "SET",   "FILL", "LAST", "COR",  "EXEC", "E",   "PLAY", "SAY",  "SPEAK"};
    const DirectiveTable& table = directive_table();
    ASSERT_EQ(keywords.size(), 49u);
    for (std::size_t i = 0; i < keywords.size(); ++i) EXPECT_EQ(table[i].keyword, keywords[i]) << i;
    for (std::size_t i = keywords.size(); i < table.size(); ++i) {
        // An empty keyword would be a prefix of any text, so a search must not take a free slot
        // for a match.
        EXPECT_TRUE(table[i].keyword.empty()) << i;
    }
}

// `F10>` gives 24, the slot of F1, because F1 stands before F10 at 33; whoever uses the slot has
// to read the full number from the text. Longer words work through their beginning: `UNDERLINE>`
// finds UN at 3. Case counts, so `bold>` finds nothing.
TEST(DirectiveTable, FindsTheFirstSlotWhoseKeywordIsAPrefix) {
    struct Case {
        std::string_view text;
        int slot;
    };
    const Case cases[] = {
        {"BOLD>", 1},      {"bold>", -1},     {"F10>", 24},     {"F1>", 24},
        {"DELAY 2>", 10},  {"DEL t1>", 17},   {"D 3>", 34},     {"DIRECTIONS>", 23},
        {"NAME>", 7},      {"N>", 9},         {"EXEC ls>", 44}, {"E ls>", 45},
        {"UNDERLINE>", 3}, {"IMPORT x>", 37}, {"X>", -1},       {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(find_directive_slot(c.text), c.slot) << c.text;
}

// The allowed slots are 1 to 8, from BO to BEEP. The -1 that a failed search returns must be
// refused here too, and not be used as an index into the table.
TEST(DirectiveTable, SystemWindowsAllowOnlyTogglesNameAndBeep) {
    EXPECT_FALSE(directive_allowed(0, nullptr));  // UNG
    for (int slot = 1; slot <= 8; ++slot) EXPECT_TRUE(directive_allowed(slot, nullptr)) << slot;
    EXPECT_FALSE(directive_allowed(9, nullptr));
    EXPECT_FALSE(directive_allowed(-1, nullptr));
}

// `count` includes the keyword, which `first()` returns. Asking for more tokens than the directive
// has shows what the scanner gives at its end.
std::vector<std::string> all_args(std::string_view directive, int count) {
    ArgumentScanner scan(directive);
    std::vector<std::string> tokens{scan.first()};
    for (int i = 1; i < count; ++i) tokens.push_back(scan.next());
    return tokens;
}

// A run of blanks is one separator, but each comma ends an argument: "1  3" gives two tokens,
// while "1,,3" and "1 ,3" both have an empty one between. A colon and a semicolon separate as
// well, so "0:10;5" gives three.
TEST(ArgumentScanner, ReadsTokensAndEmptyArgumentsBetweenSeparators) {
    using Tokens = std::vector<std::string>;
    EXPECT_EQ(all_args("SIZE 1,,3>x", 5), (Tokens{"SIZE", "1", "", "3", ""}));
    EXPECT_EQ(all_args("SIZE 1  3>", 4), (Tokens{"SIZE", "1", "3", ""}));
    EXPECT_EQ(all_args("SIZE 1 ,3>", 4), (Tokens{"SIZE", "1", "", "3"}));
    EXPECT_EQ(all_args("SET TIME 0:10;5 >", 6), (Tokens{"SET", "TIME", "0", "10", "5", ""}));
    EXPECT_EQ(all_args("BO", 3), (Tokens{"BO", "", ""}));
    // At `>` the scan stays: every further call gives an empty token.
    EXPECT_EQ(all_args("M a>b c", 4), (Tokens{"M", "a", "", ""}));
}

// A token keeps at most 79 characters. The other 21 of the 100 must be skipped, or they would come
// back as the next argument.
TEST(ArgumentScanner, CutsALongTokenAndGoesOnWithTheNextOne) {
    std::string directive = "IM " + std::string(100, 'x') + " next>";
    ArgumentScanner scan(directive);
    EXPECT_EQ(scan.first(), "IM");
    EXPECT_EQ(scan.next(), std::string(79, 'x'));
    EXPECT_EQ(scan.next(), "next");
}

TEST(ArgumentScanner, EachDirectiveReadsItsOwnArgumentsInterleaved) {
    // A width measured in the middle of a handler scans its own directive;
    // the handler's place must not move.
    ArgumentScanner size("SIZE 1,,3>x");
    ArgumentScanner fill("FILL 12 #t1 BLANK>");
    using Tokens = std::vector<std::string>;
    Tokens read;
    read.push_back(size.first());
    read.push_back(fill.first());
    read.push_back(size.next());
    read.push_back(fill.next());
    read.push_back(size.next());
    EXPECT_EQ(read, (Tokens{"SIZE", "FILL", "1", "12", ""}));
    // `remaining()` starts where `next()` stopped, after "SIZE", "1" and the empty argument. It
    // ends at `>` without the empty token that a further `next()` would give there.
    EXPECT_EQ(size.remaining(), (Tokens{"3"}));
    EXPECT_EQ(fill.remaining(), (Tokens{"#t1", "BLANK"}));
    EXPECT_EQ(size.first(), "SIZE");  // restarts at the keyword
}

// Directions are 0, the help keys their own number, D 11 and T 12, so `f12` means the same as `T`.
// Unlike directive keywords, names match in either case, and `dirt` shows that a mere beginning is
// not enough. 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and pass for F1.
TEST(ParseWindowName, NamesTheAuthorWindowsAndNothingElse) {
    struct Case {
        std::string_view token;
        int index;
    };
    const Case cases[] = {
        {"dir", 0},  {"DIRECTIONS", 0},   {"  Dir", 0}, {"f3", 3},        {"F10", 10},
        {"d", 11},   {"T", 12},           {"text", 12}, {"f12", 12},      {"f13", -1},
        {"f99", -1}, {"f4294967297", -1}, {"q", -1},    {"question", -1}, {"dirt", -1},
        {"f", -1},   {"fx", -1},          {"", -1},     {">", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_window_name(c.token), c.index) << c.token;
}

class ScannerTest : public DirectiveFixture {};

// `<BOLD>` is found through its beginning BO and toggles: the first switches bold on for "b", the
// second off again for "c". A keyword that is not found leaves the whole directive in the text,
// brackets included.
TEST_F(ScannerTest, BoldKeywordActsAsBoInAMenuButLowerCaseIsShown) {
    WindowRecord* menu = menu_window();
    ASSERT_EQ(put_text(menu, "a<BOLD>b<BOLD>c"), 1);
    EXPECT_EQ(line_of(menu, 0), "abc");
    EXPECT_EQ(attribute_at(menu, 0, 0), colour(machine::Attribute::normal_text));
    EXPECT_EQ(attribute_at(menu, 0, 1), colour(machine::Attribute::bold_text));
    EXPECT_EQ(attribute_at(menu, 0, 2), colour(machine::Attribute::normal_text));
    EXPECT_TRUE(screen_row(1).starts_with("\u2551abc ")) << screen_row(1);

    ASSERT_EQ(put_text(menu, "\n<bold>x"), 1);
    EXPECT_EQ(line_of(menu, 1), "<bold>x");
    EXPECT_TRUE(screen_row(2).starts_with("\u2551<bold>x ")) << screen_row(2);
}

// A menu is a system window, so DELAY is refused there: it appears as text and the clock stands
// still. BEEP is allowed, so it rings three times and leaves nothing in the line.
TEST_F(ScannerTest, DelayInAMenuIsShownWhileBeepBeeps) {
    WindowRecord* menu = menu_window();
    ASSERT_EQ(put_text(menu, "<DELAY 3>x<BEEP 3>y"), 1);
    EXPECT_EQ(line_of(menu, 0), "<DELAY 3>xy");
    EXPECT_EQ(machine_.clock->waited_ns(), 0u);
    EXPECT_EQ(machine_.display->bells(), 3);
}

// The sum is 1 for 11, 1 for no count, 1 for "x" and 10 for 10, which makes 13 bells.
TEST_F(ScannerTest, BeepCountsOutsideTwoToTenBeepOnce) {
    ASSERT_EQ(put_text(question, "<BEEP 11><BEEP><BEEP x><BEEP 10>"), 1);
    EXPECT_EQ(machine_.display->bells(), 13);
}

// put_text skips blanks after `<`, whereas find_window_switch does not and passes over `< DIR>`.
TEST_F(ScannerTest, BlanksAroundTheKeywordAreAllowed) {
    ASSERT_EQ(put_text(question, "a< BO >b"), 1);
    EXPECT_EQ(line_of(question, 0), "ab");
    EXPECT_EQ(attribute_at(question, 0, 1), colour(machine::Attribute::bold_text));
}

TEST_F(ScannerTest, BackslashTakesTheNextCharacterLiterally) {
    struct Case {
        std::string_view text;
        std::string_view shown;
    };
    // The literals are split after \x02 because a hex escape takes in all hex digits that follow,
    // and "b" is one.
    const Case cases[] = {
        {"\\<BO>x", "<BO>x"},
        {"a\\\\b", "a\\b"},
        {"a\\\x02"
         "b",
         "a\x02"
         "b"},               // an attribute code shown as a character
        {"ends\\", "ends"},  // a lone backslash at the end shows nothing
    };
    int line = 0;
    for (const Case& c : cases) {
        // Gives each case a line of its own, so that line_of reads only that case's text.
        set_cursor(question, line, 0);
        ASSERT_EQ(put_text(question, c.text), 1);
        EXPECT_EQ(line_of(question, line), c.shown) << c.text;
        EXPECT_EQ(attribute_at(question, line, 0), colour(machine::Attribute::normal_text));
        ++line;
    }
}

// The shown directive fills columns 0 to 9 and "a" column 10, so the bold "b" stands at 11.
TEST_F(ScannerTest, AnUnknownDirectiveIsShownAndALaterOneStillActs) {
    ASSERT_EQ(put_text(question, "<XYZ 1, 2>a<BO>b"), 1);
    EXPECT_EQ(line_of(question, 0), "<XYZ 1, 2>ab");
    EXPECT_EQ(attribute_at(question, 0, 11), colour(machine::Attribute::bold_text));
}

TEST_F(ScannerTest, TextEndingInsideADirectiveStopsAtTheEnd) {
    ASSERT_EQ(put_text(question, "a<BO"), 1);  // handled: bold is on, nothing more
    EXPECT_EQ(line_of(question, 0), "a");
    // Goes on at the cursor behind "a", which is why the line reads "ab<XYZ 1".
    ASSERT_EQ(put_text(question, "b<XYZ 1"), 1);  // not handled: shown as far as it goes
    EXPECT_EQ(line_of(question, 0), "ab<XYZ 1");
}

TEST_F(ScannerTest, AttributeCodesToggleAndOffRestoresNormal) {
    // Bold on, underline on, bold off again: normal, without underline.
    ASSERT_EQ(put_text(question,
                       "\x02"
                       "a\x17"
                       "b\x02"
                       "c\x1e"
                       "d\x1e"
                       "e\x1c"
                       "f\x1c"
                       "g"),
              1);
    EXPECT_EQ(line_of(question, 0), "abcdefg");
    const std::uint8_t normal = colour(machine::Attribute::normal_text);
    EXPECT_EQ(attribute_at(question, 0, 0), colour(machine::Attribute::bold_text));
    // Attributes replace each other and do not add up: "b" is underlined and no longer bold,
    // though bold was not switched off before it.
    EXPECT_EQ(attribute_at(question, 0, 1), colour(machine::Attribute::underline_text));
    EXPECT_EQ(attribute_at(question, 0, 2), normal);
    EXPECT_EQ(attribute_at(question, 0, 3), colour(machine::Attribute::reverse_text));
    EXPECT_EQ(attribute_at(question, 0, 4), normal);
    // This toggle has no colour of its own; it sets bit 7, the blink bit of a text-mode attribute,
    // on top of the normal one.
    EXPECT_EQ(attribute_at(question, 0, 5), normal | 0x80);
    EXPECT_EQ(attribute_at(question, 0, 6), normal);
}

TEST_F(ScannerTest, EveryTextForAnAuthorWindowStartsInTheNormalAttribute) {
    ASSERT_EQ(put_text(question, "<BO>bold"), 1);
    ASSERT_EQ(put_text(question, "plain<RV>"), 1);
    ASSERT_EQ(put_text(question, "<RV>rev"), 1);
    EXPECT_EQ(attribute_at(question, 0, 4), colour(machine::Attribute::normal_text));
    // The toggle flags start cleared too: the first RV switches reverse on.
    EXPECT_EQ(attribute_at(question, 0, 9), colour(machine::Attribute::reverse_text));
}

// The search stops at the slot of F1 for this text, so window 10 is reached only if the switch
// reads the digits after the F.
TEST_F(ScannerTest, F10IsFoundThroughF1AndSwitchesToHelpWindowTen) {
    ASSERT_EQ(put_text(question, "q<F10>help"), 1);
    WindowRecord* help = find_window(help_window(10));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(current_window(), help);
    EXPECT_EQ(line_of(help, 0), "help");
    EXPECT_EQ(line_of(question, 0), "q");
    EXPECT_EQ(find_window(help_window(1)), nullptr);  // F1 was never addressed
}

// F11 and F13 also begin with the keyword F1, so the number has to be checked before switching.
// The limit is 10 here, although parse_window_name takes `f12` as an argument.
TEST_F(ScannerTest, HelpNamesAboveTenAreNoSwitches) {
    ASSERT_EQ(put_text(question, "<F11>x<F13>"), 1);
    EXPECT_EQ(line_of(question, 0), "<F11>x<F13>");
    EXPECT_EQ(current_window(), question);
}

// The text ends in the directions window, not in the question window it was started for, and that
// is where a null window continues.
TEST_F(ScannerTest, WithoutAWindowOutputGoesWhereTheLastTextLeftIt) {
    ASSERT_EQ(put_text(question, "a<DIR>b"), 1);
    ASSERT_EQ(put_text(nullptr, "c"), 1);
    EXPECT_EQ(line_of(directions, 0), "bc");
}

TEST_F(ScannerTest, WithoutAWindowNothingIsWrittenWhenTheLastTextsWindowIsGone) {
    WindowRecord* menu = menu_window();
    ASSERT_EQ(put_text(menu, "a"), 1);
    // Destroying the current window must leave no current window. The next text then fails with 0
    // and does not fall back to the question window.
    destroy_window(menu);
    EXPECT_EQ(put_text(nullptr, "b"), 0);
    EXPECT_EQ(current_window(), nullptr);
    EXPECT_EQ(line_of(question, 0), "");
}

// Blanks, newlines, tabs and toggles leave the flag as it is; one visible character sets it.
TEST_F(ScannerTest, VisibleCharactersSetHasContent) {
    question->has_content = false;
    ASSERT_EQ(put_text(question, " \n\t<BO>"), 1);
    EXPECT_FALSE(question->has_content);
    ASSERT_EQ(put_text(question, "x"), 1);
    EXPECT_TRUE(question->has_content);
}

// The result is the offset of the switch's `<`. In the first case the directions' own `<DIR>` at
// 29 is passed over and `<Q>` at 35 cuts. DELAY and DEL begin with D, TOP and TYP with T, yet none
// of them may count as a switch to those windows.
TEST(FindWindowSwitch, CutsAtTheEarliestSwitchToAnotherWindow) {
    struct Case {
        WindowKind kind;
        std::string_view text;
        std::optional<std::size_t> at;
    };
    WindowRecord window;
    const Case cases[] = {
        {WindowKind::directions_window, "a<DELAY 1><TOP 2><TYP><DEL x><DIR>b<Q>c", 35},
        {WindowKind::d_window, "a<DIR>b", 1},  // DIR is a switch, only not to the D window
        {WindowKind::directions_window, "a<DIR>b",
         std::nullopt},  // the window's own keyword never cuts
        {WindowKind::question_window, "a<D>b<T>", 1},
        {WindowKind::question_window, "<Q>again", std::nullopt},
        {help_window(1), "x<F10>", 1},  // F10, not F1
        {WindowKind::directions_window, "< DIR>",
         std::nullopt},  // only the keyword right after `<`
        {WindowKind::directions_window, "plain text", std::nullopt},
    };
    for (const Case& c : cases) {
        // One bare record serves all cases, since the kind is the only thing about the window that
        // differs between them.
        window.kind = c.kind;
        EXPECT_EQ(find_window_switch(&window, c.text), c.at)
            << switch_slot_of(c.kind) << " " << c.text;
    }
}

}  // namespace
}  // namespace tarvo::player
