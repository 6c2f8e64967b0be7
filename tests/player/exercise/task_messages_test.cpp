// Phrase files, the message line, the score counters and the summary's
// arithmetic.
#include "player/exercise/task_messages.h"

#include <gtest/gtest.h>

#include "common/machine/test_machine.h"
#include "player/base/session.h"
#include "player/exercise/phrase_tables.h"
#include "player/exercise/score_counters.h"
#include "player/exercise/score_summary.h"
#include "tests/harness/lesson_fixture.h"

namespace tarvo::testing {
namespace {

using namespace player;

TEST(PhraseFileTest, LinesBecomePhrases) {
    struct Case {
        std::string bytes;
        std::vector<std::string> phrases;
    };
    // The Ctrl-Z case is written as two literals because the A and f of "After" are hex digits and
    // would otherwise be read as part of the \x escape.
    const Case cases[] = {
        {"Good\r\n\r\nWell done\r\n", {"Good", "Well done"}},
        {"Good\r\nNo line end", {"Good", "No line end"}},
        {"  \t \r\nOnly this\n", {"Only this"}},  // blanks take no slot; a lone LF ends a line
        {"Before\x1A"
         "After\r\n",
         {"Before"}},  // Ctrl-Z ends DOS text
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_phrases(c.bytes), c.phrases) << c.bytes;
}

// A line longer than 127 characters is not cut off but carried on as further phrases: 300 = 127 +
// 127 + 46 gives three. Of too many phrases the first twenty are kept and the rest ignored.
TEST(PhraseFileTest, LongLinesAreReadInPiecesAndTwentyPhrasesAreKept) {
    std::vector<std::string> long_line = read_phrases(std::string(300, 'x') + "\r\n");
    // ASSERT and not EXPECT, because the elements indexed below must exist.
    ASSERT_EQ(long_line.size(), 3u);
    EXPECT_EQ(long_line[0].size(), 127u);
    EXPECT_EQ(long_line[2].size(), 46u);

    std::string fifty;
    for (int i = 1; i <= 50; ++i) fifty += "Phrase " + std::to_string(i) + "\r\n";
    std::vector<std::string> kept = read_phrases(fifty);
    ASSERT_EQ(kept.size(), max_phrases);
    EXPECT_EQ(kept.back(), "Phrase 20");
}

TEST(PhraseFileTest, BinaryJunkNeverOverrunsAPhrase) {
    std::string junk;
    // The bytes are the same on each run, starting 11, 48, 85, so a failure can be repeated. As 37
    // is odd, any 256 in a row take each byte value once.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
    std::vector<std::string> phrases = read_phrases(junk);
    // What the phrases say does not matter here, only the limits that their users rely on: count,
    // length and no zero byte inside.
    EXPECT_LE(phrases.size(), max_phrases);
    for (const std::string& phrase : phrases) {
        EXPECT_LE(phrase.size(), max_phrase_length);
        EXPECT_EQ(phrase.find('\0'), std::string::npos);
    }
}

class PhraseTableTest : public LessonFixture {};

TEST_F(PhraseTableTest, TheMenuDirectoryComesFirstThenTheCurrentDirectory) {
    write_dos_text("correct", "Fine\n");
    write_dos_text("C1/correct", "Splendid\n");
    load_phrase_tables("O:\\C1", "Correct", "Incorrect");
    EXPECT_EQ(praise_phrases().phrases, std::vector<std::string>{"Splendid"});
    // C2 has no phrase file, so the one in the current directory is used. The load replaces the
    // table; "Splendid" from the load before is not kept.
    load_phrase_tables("O:\\C2", "Correct", "Incorrect");
    EXPECT_EQ(praise_phrases().phrases, std::vector<std::string>{"Fine"});
    // No file of censure phrases was written in either place, so the fallback text passed as the
    // third argument becomes the single phrase.
    EXPECT_EQ(censure_phrases().phrases, std::vector<std::string>{"Incorrect"});
}

// A phrase file saved as UTF-8 and one in the edition's bytes give the same
// phrases, in both editions' character sets.
TEST_F(PhraseTableTest, AUtf8PhraseFileGivesTheSamePhrasesAsOneInTheEditionsBytes) {
    struct Case {
        machine::CharacterSet set;
        std::string utf8;
        std::string code_page;
    };
    const Case cases[] = {
        {machine::CharacterSet::cp437, "Tr\xC3\xA8s bien\r\nD\xC3\xA9j\xC3\xA0 vu\r\n",
         "Tr\x8As bien\r\nD\x82j\x85 vu\r\n"},
        // д and а of the Russian screen font.
        {machine::CharacterSet::cyrillic, "\xD0\xB4\xD0\xB0!\r\n", "\x9B\x98!\r\n"},
    };
    for (const Case& c : cases) {
        // The character set belongs to the one shared machine and must be set before the load,
        // which converts the UTF-8 text to it.
        machine::the_machine().character_set = c.set;
        write_file("C1/correct", c.code_page);
        load_phrase_tables("O:\\C1", "Correct", "Incorrect");
        // A copy, because the next load overwrites the table.
        const std::vector<std::string> expected = praise_phrases().phrases;
        write_file("C1/correct", c.utf8);
        load_phrase_tables("O:\\C1", "Correct", "Incorrect");
        EXPECT_EQ(praise_phrases().phrases, expected);
        // Without this check the test would pass if neither file were found, since both loads
        // would then give the fallback.
        EXPECT_NE(expected, std::vector<std::string>{"Correct"});
    }
    // Put back for the tests that follow, which share the machine.
    machine::the_machine().character_set = machine::CharacterSet::cp437;
}

TEST_F(PhraseTableTest, WithoutAPhraseFileEveryPraiseIsStringFortyThree) {
    load_lesson_phrases(session);
    // The slot may be any 16-bit value, far beyond the number of phrases; with a single phrase
    // each slot must lead to it.
    for (unsigned slot : {0u, 7u, 65535u})
        EXPECT_EQ(choose_phrase(praise_phrases(), slot), "Correct");
    // An empty file yields no phrases and is treated like a missing one, so the table never ends
    // up empty.
    write_file("incorrec", "");
    load_lesson_phrases(session);
    EXPECT_EQ(censure_phrases().phrases, std::vector<std::string>{"Incorrect"});
}

TEST_F(PhraseTableTest, ThePraiseIsChosenByTheTimerAndShownOnTheMessageLine) {
    // Written before the lesson is opened, as the phrases are loaded without a separate call in
    // this test.
    write_dos_text("correct", "One\nTwo\nThree\n");
    ASSERT_NE(open("#1\n? Q\n+ a\n"), nullptr);
    // The slot wraps round by the number of phrases: 4 mod 3 = 1, the second one.
    EXPECT_EQ(choose_phrase(praise_phrases(), 4), "Two");
    task_message(TaskMessage::praise);
    std::string row = row_of(screen_text(), 23);
    // The timer picks the phrase, so any of the three is accepted, but with its three blanks on
    // either side.
    EXPECT_TRUE(row.find("   One   ") != std::string::npos ||
                row.find("   Two   ") != std::string::npos ||
                row.find("   Three   ") != std::string::npos)
        << row;
}

TEST_F(PhraseTableTest, TheMessageLineIsCentredOnRowTwentyThree) {
    ASSERT_NE(open("#1\n? Q\n+ a\n"), nullptr);
    task_message(TaskMessage::cannot_pass);
    // "You cannot pass this" is 20 wide: the line is 26 wide from column 27.
    std::string row = machine::screen_row_bytes(23);
    // The text gets three blanks on each side, 20 + 6 = 26, and on an 80-column row (80 - 26) / 2
    // = 27.
    EXPECT_EQ(row.substr(27, 26), "   You cannot pass this   ");
    // A value with no message of its own: the line is left as it was.
    task_message(static_cast<TaskMessage>(-3));
    EXPECT_NE(row_of(screen_text(), 23).find("You cannot pass this"), std::string::npos);
}

TEST(ScoreCountersTest, AttemptsCountAsTheyShould) {
    tally_score(-1);
    // Attempts 1 to 3 have counters of their own. Later ones, here 4 and 9, count only in
    // right_in_all, and 0 counts nowhere, so the seven calls give 6.
    for (int attempt : {1, 1, 2, 3, 4, 0, 9}) tally_score(attempt);
    const ScoreCounters& score = score_counters();
    EXPECT_EQ(score.first, 2);
    EXPECT_EQ(score.second, 1);
    EXPECT_EQ(score.third, 1);
    EXPECT_EQ(score.right_in_all, 6);
    tally_score(-1);
    EXPECT_EQ(score_counters().right_in_all, 0);
}

TEST(ScoreSummaryTest, BarsAndThePassMark) {
    struct Bar {
        double value;
        int items;
        int blocks;
    };
    // A full bar is 20 blocks: 6 of 10 gives 12, and 6.5 gives 13. One of 40 would be half a block
    // and is shown as 1, 30 of 10 stops at 20, and no items at all gives 0 instead of a division
    // by zero.
    for (const Bar& b : {Bar{0, 10, 0}, Bar{1, 40, 1}, Bar{6, 10, 12}, Bar{7.0, 10, 14},
                         Bar{6.5, 10, 13}, Bar{30, 10, 20}, Bar{2, 0, 0}}) {
        EXPECT_EQ(bar_length(b.value, b.items), b.blocks) << b.value << "/" << b.items;
    }
    // The fields are first, second, third and right_in_all. A second-attempt answer is worth half:
    // 6 + 2 / 2 = 7.
    EXPECT_DOUBLE_EQ(weighted_score({6, 2, 0, 8}), 7.0);
    // 7 of 10 is exactly 70 percent, which is enough. Below, 6 + 1 / 2 = 6.5 gives 65 and fails,
    // although seven answers were right; the count version looks at right_in_all alone.
    EXPECT_TRUE(lesson_passed({6, 2, 0, 8}, 10, 70));
    EXPECT_FALSE(lesson_passed({6, 1, 0, 7}, 10, 70));
    EXPECT_TRUE(lesson_passed_by_count({0, 0, 0, 7}, 10, 70));
    EXPECT_FALSE(lesson_passed_by_count({0, 0, 0, 6}, 10, 70));
    // The name is what follows the last slash or backslash, without its extension and cut to the
    // eight characters of a DOS name.
    EXPECT_EQ(summary_lesson_name("LESSONS/TOUR.LSN"), "TOUR");
    EXPECT_EQ(summary_lesson_name("O:\\TARVO\\C1\\VERYLONGNAME"), "VERYLONG");
}

}  // namespace
}  // namespace tarvo::testing
