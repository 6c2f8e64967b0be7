/*
 * Checks the answer judge by running pairs of pattern and answer through match_answer and
 * comparing its 1 or 0 with the expected result. Most tests are tables of rows handed to one
 * helper, which turns an option word and an edition into judging options before each call. The
 * rest cover length limits, patterns costly to search, block pool use, the character class tables
 * of both editions and the width computed for a pattern. The fixture empties the pools around each
 * test and collects failure reports, so a test that fills the block table leaves nothing behind
 * for the next.
 */
#include "lesson/match_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/machine/report.h"
#include "lesson/character_classes.h"
#include "lesson/pattern_width.h"
#include "lesson/pools.h"

namespace tarvo::player {
namespace {

// Option words: the script default 0xA3BD has CAP, ACC and PUN set.
constexpr std::uint16_t defaults = 0xA3BD;
// A cleared bit makes the judge more lenient: without CAP case is ignored, without ACC accents,
// without PUN punctuation.
constexpr std::uint16_t no_cap = defaults & ~judging_bit_cap;
constexpr std::uint16_t no_acc = defaults & ~judging_bit_acc;
constexpr std::uint16_t no_pun = defaults & ~judging_bit_pun;
// ANDing two words that each lack one bit gives a word that lacks both.
constexpr std::uint16_t no_cap_pun = no_cap & no_pun;
constexpr std::uint16_t no_cap_acc = no_cap & no_acc;
constexpr std::uint16_t tolerant = no_cap & no_acc & no_pun;

class MatchAnswerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool_release_all();
        // The reporter captures this fixture, so it must be taken out again in TearDown, before
        // the object is destroyed.
        machine::set_failure_reporter([this](std::string_view m) { reports.emplace_back(m); });
    }
    void TearDown() override {
        pool_release_all();
        machine::set_failure_reporter({});
    }
    // GoogleTest builds a new fixture object for each test, so this starts empty and holds only
    // that test's messages.
    std::vector<std::string> reports;
};

// One row of a table. The options are the raw word, since the edition is added later by
// expect_cases, and fits is the exact return value expected: 1 or 0.
struct Case {
    std::string pattern;
    std::string answer;
    std::uint16_t options;
    int fits;
};

// Uses EXPECT, so a failing row does not hide the rows after it. The message prints the option
// word in hex, to be compared with the constants above.
void expect_cases(const std::vector<Case>& cases, Edition edition = Edition::general) {
    for (const Case& c : cases) {
        EXPECT_EQ(match_answer(c.pattern, c.answer, judging_options(c.options, edition)), c.fits)
            << "pattern \"" << c.pattern << "\" answer \"" << c.answer << "\" options 0x"
            << std::hex << c.options;
    }
}

TEST_F(MatchAnswerTest, OptionWordGivesTheThreeSwitches) {
    JudgingOptions options = judging_options(defaults);
    EXPECT_TRUE(options.cap);
    EXPECT_TRUE(options.acc);
    EXPECT_TRUE(options.pun);
    // Only bit 0x20 is set here, which shows that it alone drives cap and that the other two
    // switches do not depend on it.
    options = judging_options(0x0020);
    EXPECT_TRUE(options.cap);
    EXPECT_FALSE(options.acc);
    EXPECT_FALSE(options.pun);
}

// A run of blanks counts as one, but a blank missing from the pattern is not forgiven: "a  b"
// takes "a b", while "ab" does not. `*` stops at a blank, so "walk*" refuses "walk on", yet "w*k"
// takes "we k" because the match after the star skips the blank before k.
TEST_F(MatchAnswerTest, ExamplesOfTheJudge) {
    expect_cases({
        {"Paris.", "paris", no_cap_pun, 1},
        {"Paris.", "paris", defaults, 0},
        {"don't", "dont", no_pun, 1},
        {"don't", "dont", defaults, 0},
        {"a  b", "a b", defaults, 1},
        {"ab", "a b", defaults, 0},
        {"the {big |}house", "the big house", defaults, 1},
        {"the {big |}house", "the house", defaults, 1},
        {"the {big |}house", "the small house", defaults, 0},
        {"walk*", "walked", defaults, 1},
        {"walk*", "walk", defaults, 1},
        {"walk*", "walk on", defaults, 0},
        {"w*k", "wok", defaults, 1},
        {"w*k", "walk", defaults, 1},
        {"w*k", "we k", defaults, 1},
        {"& rose", "a red rose", defaults, 1},
        {"& rose", "rose", defaults, 1},
        {"[a-c]at", "aat", defaults, 1},
        {"[a-c]at", "bat", defaults, 1},
        {"[a-c]at", "cat", defaults, 1},
        {"[a-c]at", "Bat", defaults, 0},
        {"[a-c]at", "Bat", tolerant, 0},
        {"caf\x82", "cafe", no_acc, 1},
        {"caf\x82", "cafe", defaults, 0},
        {"caf\x82", "CAFE", no_cap_acc, 1},
        {"caf\x82", "CAFE", no_acc, 0},
        {"a b", "axb", no_acc, 0},
    });
}

TEST_F(MatchAnswerTest, AlternativesGroupsAndWildcards) {
    expect_cases({
        {"yes|yeah|sure", "yeah", defaults, 1},
        {"yes|yeah|sure", "yep", defaults, 0},
        {"{a|b}{c|d}", "bd", defaults, 1},
        {"{a|b}{c|d}", "bb", defaults, 0},
        {"I {am {very |}|was }tired", "I am very tired", defaults, 1},
        {"I {am {very |}|was }tired", "I am tired", defaults, 1},
        {"I {am {very |}|was }tired", "I was tired", defaults, 1},
        {"I {am {very |}|was }tired", "I was very tired", defaults, 0},
        {"&", "", defaults, 1},
        {"&", "anything at all", defaults, 1},
        {"a&z", "a to z", defaults, 1},
        {"^at", "cat", defaults, 1},
        {"^at", "at", defaults, 0},
        {"a*", "a", defaults, 1},
        {"*", "", defaults, 1},
        {"the * house", "the red house", defaults, 1},
        {"the * house", "the house", defaults, 0},
        {"*ing", "walking", defaults, 1},
        {"*ing", "walk ing", defaults, 1},  // the inner match skips the blank, as for w*k
        {"*ing", "walk sing", defaults, 0},
        {"  leading", "leading  ", defaults, 1},
        {"tab\there", "tab  here", defaults, 1},
        {"house\x02", "house", defaults, 1},
        {"ho\x02use", "house", defaults, 0},
    });
}

// The backslashes are doubled for C++: "5 \\* 3" is the pattern 5 \* 3, and "\\\\" is an escaped
// backslash that takes a single one. The rows expecting 0 matter most, as they would fit if the
// escaped character still acted as a wildcard or a bar.
TEST_F(MatchAnswerTest, EscapesTakeTheNextCharacterLiterally) {
    expect_cases({
        {"5 \\* 3", "5 * 3", defaults, 1},
        {"5 \\* 3", "5 x 3", defaults, 0},
        {"a\\|b", "a|b", defaults, 1},
        {"a\\|b", "b", defaults, 0},
        {"\\{x\\}", "{x}", defaults, 1},
        {"\\&", "&", defaults, 1},
        {"\\&", "x", defaults, 0},
        {"\\\\", "\\", defaults, 1},
        {"\\^", "^", defaults, 1},
        {"\\^", "x", defaults, 0},
    });
}

// Members are compared byte for byte, so even the tolerant options do not let "[abc]" take "B". A
// `-` makes a range only between two members; at the start of the set it stands for itself.
TEST_F(MatchAnswerTest, SetsCompareExactly) {
    // clang-format off
    expect_cases({
        {"[abc]", "b", defaults, 1},
        {"[abc]", "B", tolerant, 0},
        {"[-a]", "-", defaults, 1},
        {"[a\\-c]", "-", defaults, 1},   // an escaped `-` is a member
        {"[a\\-c]", "b", defaults, 0},
        {"[\\]a]", "]", defaults, 1},    // an escaped `]` does not close the set
        {"[\\]a]x", "ax", defaults, 1},
        {"[]", "x", defaults, 0},        // an empty set takes nothing
        {"[a-c][0-9]", "b7", defaults, 1},
        {"[.]", "", no_pun, 0},          // a set is not punctuation
    });
    // clang-format on
}

// Skipping works on both sides, so the mark may stand in the pattern, in the answer or at
// different places in each, as in "don't" and "do'nt".
TEST_F(MatchAnswerTest, PunctuationIsSkippedWhenPunIsClear) {
    // clang-format off
    expect_cases({
        {"Hello, world!", "Hello world", no_pun, 1},
        {"Hello world", "Hello, world!", no_pun, 1},
        {"Hello world", "Hello, world!", defaults, 0},
        {"don't", "do'nt", no_pun, 1},
        {"\"Yes\"", "yes", tolerant, 1},
        {"a.  b", "a b", no_pun, 0},  // blank runs are not merged after skipped punctuation
        {"a  b", "a b", no_pun, 1},
        {"a\x9B", "a", no_pun, 1},     // bytes 9B-9F count as punctuation
        {"a\xA7", "a", no_pun, 1},
        {"a\xA9", "a", no_pun, 0},
    });
    // clang-format on
}

// The accent is removed first and the case folded after. With both switches clear, 80 becomes C
// and then c, so it fits "c"; with only ACC clear it stops at C and fails. Folding case first
// would leave 80 unchanged, and the later C would not equal c.
TEST_F(MatchAnswerTest, CaseAndAccentsFoldInOrder) {
    // clang-format off
    expect_cases({
        {"Zoe", "zOE", no_cap, 1},
        {"\x8E", "\x84", no_cap_acc, 1},  // A umlaut and a umlaut: base letters A and a
        {"\x8E", "\x84", no_acc, 0},
        {"\x8E", "A", no_acc, 1},
        {"\x80", "c", no_cap_acc, 1},
        {"\x80", "c", no_acc, 0},
        {"\x80", "\x87", no_cap, 0},       // no case folding outside A-Z
        {"ni\xA4o", "nino", no_acc, 1},
    });
    // clang-format on
}

// Capitals 80-91 lie 0x18 below their small letters, but 92 pairs with AB, 0x19 above, because AA
// between the two runs is the partner of EF. Accents again go first: E7 becomes 84, then 84 + 0x18
// = 9C.
TEST_F(MatchAnswerTest, RussianEditionUsesTheCyrillicClasses) {
    expect_cases(
        {
            {"\x80\x81", "\x98\x99", no_cap, 1},  // capitals 80-91 fold to 98-A9
            {"\x92", "\xAB", no_cap, 1},
            {"\xEF", "\xAA", no_cap, 1},
            {"\xF0", "\xE6", no_cap, 1},
            {"\xE0", "\xE1", no_cap, 1},
            {"\xE0", "\xE1", defaults, 0},
            {"\xB1", "\xB1", defaults, 1},
            {"\xE7", "\x84", no_acc, 1},      // accented letters to their base
            {"\xE7", "\x9C", no_cap_acc, 1},  // base 84 folds to 9C
            {"\xE7", "\x9C", no_acc, 0},
            {"\xFB", "c", no_acc, 1},
            {"\xFA", "\xFA", defaults, 1},
            {"a\xFE", "a", no_pun, 1},  // FE is punctuation here
            {"a\x9B", "a", no_pun, 0},  // 9B is a letter here
        },
        Edition::russian);
    // The general edition's classes do not apply.
    EXPECT_EQ(match_answer("a\xFE", "a", judging_options(no_pun)), 0);
    // In the general tables these are two different accented letters, and case folding there
    // covers only A-Z.
    EXPECT_EQ(match_answer("\x80", "\x98", judging_options(no_cap)), 0);
}

// When the answer is used up, the rest of the pattern must still be able to match nothing.
// "house{s|}" can, through its empty alternative; "a{b|} c" cannot, because " c" is left over.
TEST_F(MatchAnswerTest, AGroupAtTheEndMayTakeItsEmptyAlternative) {
    expect_cases({
        {"house{s|}", "house", defaults, 1},
        {"house{s|}", "houses", defaults, 1},
        {"house{s|}.", "house", no_pun, 1},
        {"house {s|x}", "house", defaults, 0},
        {"a{b|} c", "a", defaults, 0},
    });
}

// These rows pin down what malformed patterns do, so that a change in the parser shows up here. A
// seventh alternative refuses the whole match, even when the first one, "a", would have fitted,
// and the limit holds inside a group as well as at the top level.
TEST_F(MatchAnswerTest, PatternsOutsideTheLanguageNeitherCrashNorOverrun) {
    // clang-format off
    expect_cases({
        {"{a|b", "a", defaults, 1},         // unclosed group: the alternatives run to the end
        {"{a|b", "b", defaults, 1},
        {"a}b", "ab", defaults, 1},         // a stray `}` ends the top level; the rest follows
        {"}}}", "}}", defaults, 1},
        {"}}}", "", defaults, 0},
        {"{{{", "", defaults, 1},           // nested empty groups left at the end
        {"abc\\", "abc", defaults, 0},      // a lone backslash matches no character
        {"abc\\", "abcd", defaults, 0},
        {"ab[", "abx", defaults, 1},        // an unclosed set takes any one character
        {"ab[", "ab", defaults, 0},
        {"ab[cd", "abz", defaults, 1},
        {"ab[cd", "abzz", defaults, 0},
        {"a|b|c|d|e|f", "f", defaults, 1},  // six alternatives are allowed
        {"a|b|c|d|e|f|g", "a", defaults, 0},  // a seventh is refused
        {"x{a|b|c|d|e|f|g}", "xa", defaults, 0},
        {"", "", defaults, 1},
        {"", "x", defaults, 0},
    });
    // clang-format on
}

TEST_F(MatchAnswerTest, LengthLimits) {
    std::string answer(127, 'a');
    // 127 letters and 128 stars make 255 characters, the longest pattern accepted, against the
    // longest answer accepted. The stars can all take nothing, so only length can decide the
    // result.
    std::string pattern = answer + std::string(128, '*');
    ASSERT_EQ(pattern.size(), 255u);
    EXPECT_EQ(match_answer(pattern, answer, judging_options(defaults)), 1);
    // One star more gives 256 characters and the match is refused, though the star itself could
    // match nothing.
    EXPECT_EQ(match_answer(pattern + "*", answer, judging_options(defaults)), 0);
    // `&` takes any text, so the 0 comes from the answer's 128 characters alone.
    EXPECT_EQ(match_answer("&", answer + "a", judging_options(defaults)), 0);
    // Text after a NUL is not part of the pattern or the answer.
    EXPECT_EQ(
        match_answer(std::string("ab\0cd", 5), std::string("ab\0xy", 5), judging_options(defaults)),
        1);
}

TEST_F(MatchAnswerTest, PatternsThatAreExponentialForPlainBacktracking) {
    std::string letters(127, 'a');
    // Six `a`s can be placed among 127 letters in about 5.2 billion ways, and with no b in the
    // answer plain backtracking would try them before giving up. This finishes only if failed
    // states are not searched again.
    EXPECT_EQ(match_answer("&a&a&a&a&a&a&b", letters, judging_options(defaults)), 0);
    // Dropping one letter before adding b keeps the answer at 127 characters, within the limit.
    EXPECT_EQ(match_answer("&a&a&a&a&a&a&b", letters.substr(1) + "b", judging_options(defaults)),
              1);
    // The loop stops at 50 groups, 250 characters, which leaves room for the final b. Each group
    // can take one letter or any stretch of text, so the choices multiply from group to group.
    std::string groups;
    while (groups.size() + 5 <= 254) groups += "{a|&}";
    EXPECT_EQ(match_answer(groups + "b", letters, judging_options(defaults)), 0);
    EXPECT_EQ(match_answer(groups + "b", letters.substr(1) + "b", judging_options(defaults)), 1);
    // The deepest nesting a line can hold.
    std::string nested = std::string(127, '{') + "a" + std::string(127, '}');
    // 127 braces on each side of one letter make exactly 255 characters.
    EXPECT_EQ(match_answer(nested, "a", judging_options(defaults)), 1);
    EXPECT_EQ(match_answer(nested, "b", judging_options(defaults)), 0);
}

TEST_F(MatchAnswerTest, TheListsLiveInPoolNineAndAreReleasedAfterEveryMatch) {
    // Three groups make the judge build several lists; the checks after it need every one of them
    // given back.
    EXPECT_EQ(match_answer("{a|b}{c|d} {e|f}", "b d f", judging_options(defaults)), 1);
    EXPECT_EQ(pool_block_count(9), 0);
    EXPECT_EQ(pool_blocks_in_use(), 0);

    // With the block table full no list can be had: nothing fits.
    for (int i = 0; i < block_table_size; ++i) ASSERT_NE(pool_alloc(37, 500), nullptr);
    // Even this simplest pattern needs a list, so the judge answers 0 instead of 1. The blocks
    // were taken from pool 37, and TearDown releases them.
    EXPECT_EQ(match_answer("a", "a", judging_options(defaults)), 0);
    // Exactly one report: the judge gives up at the first refusal. ASSERT also protects the index
    // on the next line.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "NO MEMORY BLOCK");
}

TEST_F(MatchAnswerTest, CharacterClassTablesFollowTheCodePage) {
    const CharacterClasses& general = character_classes(Edition::general);
    std::string punctuation;
    std::string blanks;
    // Bytes are collected in ascending order, so the expected strings below must list them in that
    // order too.
    for (int c = 1; c < 256; ++c) {
        if (general.is_punctuation(static_cast<unsigned char>(c)))
            punctuation += static_cast<char>(c);
        if (general.is_blank(static_cast<unsigned char>(c))) blanks += static_cast<char>(c);
    }
    EXPECT_EQ(punctuation, "!\"'(),.:;?`\x9B\x9C\x9D\x9E\x9F\xA6\xA7\xA8\xAB\xAC\xAD\xAE\xAF");
    EXPECT_EQ(blanks, "\t\n\v\f\r ");
    struct Base {
        unsigned char accented;
        unsigned char base;
    };
    // The last two rows check that a byte without a base letter, such as 91 or a blank, maps to
    // itself.
    for (Base row : {Base{0x80, 'C'}, Base{0xA3, 'u'}, Base{0x8A, 'e'}, Base{0xA0, 'a'},
                     Base{0x87, 'c'}, Base{0xA1, 'i'}, Base{0x8F, 'A'}, Base{0x90, 'E'},
                     Base{0xA2, 'o'}, Base{0x98, 'y'}, Base{0x99, 'O'}, Base{0x9A, 'U'},
                     Base{0xA4, 'n'}, Base{0xA5, 'N'}, Base{0x91, 0x91}, Base{' ', ' '}}) {
        EXPECT_EQ(general.base(row.accented), row.base) << std::hex << int(row.accented);
    }
    const CharacterClasses& russian = character_classes(Edition::russian);
    // 91 and 97 are the ends of the two runs of capitals: 91 + 0x18 = A9 and 97 + 0x19 = B0.
    EXPECT_EQ(russian.fold(0x91), 0xA9);
    EXPECT_EQ(russian.fold(0x97), 0xB0);
    EXPECT_EQ(russian.fold(0xED), 0xEE);
    // A small letter folds to itself, so folding twice changes nothing.
    EXPECT_EQ(russian.fold(0xB0), 0xB0);
    EXPECT_EQ(russian.fold(0xB1), 0xB1);
    EXPECT_EQ(russian.base(0xB1), 0xB1);
    EXPECT_EQ(russian.base(0xFF), 0xFF);
    EXPECT_EQ(russian.base(0xFD), 'z');
}

struct WidthCase {
    std::string pattern;
    int width;
};

// The width is that of the widest text the pattern spells out: a group counts its longest
// alternative, so "the {big|little} house" is 4 + 6 + 6 = 16. `&` and `*` add nothing, `^` and a
// set with members add one, and a backslash is not counted. "<ENTER>" has width 0 even with blanks
// around it, but only in capitals: "<enter>" counts as 7 plain characters.
TEST_F(MatchAnswerTest, PatternWidth) {
    for (const WidthCase& c : std::vector<WidthCase>{
             {"the {big|little} house", 16},
             {"<ENTER>", 0},
             {"a|abc", 3},
             {"  < ENTER >", 0},
             {"<enter>", 7},
             {"walk*", 4},
             {"& rose", 5},
             {"[abc]at", 3},
             {"[]x", 1},
             {"5 \\* 3", 5},
             {"end\\", 3},
             {"ab[cd", 3},
             {"{a|bb}{ccc|d}", 5},
             {"{a|b", 1},
             {"bold\x02", 4},
             {"^^^", 3},
             {"", 0},
         }) {
        EXPECT_EQ(pattern_width(c.pattern), c.width) << c.pattern;
    }
    // The result stops at 255, the same length match_answer accepts for a pattern.
    EXPECT_EQ(pattern_width(std::string(300, 'x')), 255);
}

}  // namespace
}  // namespace tarvo::player
