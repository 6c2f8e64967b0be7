#include "lesson/spell_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lesson/spell_alignment.h"

namespace tarvo::player {
namespace {

struct PairCase {
    std::string expected;
    std::string student;
    std::string shown;
};

TEST(SpellFeedbackTest, WordPairs) {
    for (const PairCase& c : std::vector<PairCase>{
             {"house", "hose", "ho_se"},
             {"house", "huose", "h<FL>uo<FL>se"},
             {"house", "houses", "house<RV>s<RV>"},
             {"house", "hause", "h<BO>a<BO>use"},
             {"house", "car", "h____"},
             {"house", "house", "house"},
             {"cat", "", "___"},    // three letters missing: cost 6, still aligned
             {"chat", "", "c___"},  // four: cost 8 is above 4 + 3, the hint
             {"a", "xyz", "_"},     // a hint of one letter is a single `_`
             {"a", "b", "<BO>b<BO>"},
             {"xabcd", "abcdy", "_abcd<RV>y<RV>"},
             // Cost 8 is within 9 + 3, but the trace needs 11 letters, one more
             // than max(9, 9) + 1: the hint.
             {"xyabcdefg", "abcdefgzw", "x________"},
         }) {
        EXPECT_EQ(render_word_pair(c.expected, c.student), c.shown)
            << c.expected << " / " << c.student;
    }
}

TEST(SpellFeedbackTest, AlignmentOperations) {
    EXPECT_EQ(align_words("house", "hose"), std::optional<std::string>("..I.."));
    EXPECT_EQ(align_words("house", "huose"), std::optional<std::string>(".T.."));
    EXPECT_EQ(align_words("house", "houses"), std::optional<std::string>(".....D"));
    EXPECT_EQ(align_words("", ""), std::optional<std::string>(""));
    EXPECT_EQ(align_words("house", "car"), std::nullopt);
}

TEST(SpellFeedbackTest, TheGeneratedLine) {
    EXPECT_EQ(spell_feedback("house", "hose"), "<CE>ho_se \n<SPCK>");
    EXPECT_EQ(spell_feedback("le chat", "le chta"), "<CE>le ch<FL>ta<FL> \n<SPCK>");
    // The second expected word is paired with an empty word.
    EXPECT_EQ(spell_feedback("le chat", "le"), "<CE>le c___ \n<SPCK>");
    EXPECT_EQ(spell_feedback("the cat", "  the  "), "<CE>the ___ \n<SPCK>");
    // Student words beyond the last expected word are not shown.
    EXPECT_EQ(spell_feedback("house", "house boat"), "<CE>house \n<SPCK>");
    // Words are split at spaces only; blanks around the expected text add no words.
    EXPECT_EQ(spell_feedback(" le chat ", "le chat"), "<CE>le chat \n<SPCK>");
    EXPECT_EQ(spell_feedback("a\tb", "a\tb"), "<CE>a\tb \n<SPCK>");
    EXPECT_EQ(spell_feedback("", "anything"), "<CE>\n<SPCK>");
}

TEST(SpellFeedbackTest, TheStudentsCharactersAreShownNotObeyed) {
    // A typed `<` would start a directive and a `\` or attribute code would act.
    EXPECT_EQ(render_word_pair("a<b", "a<b"), "a\\<b");
    EXPECT_EQ(render_word_pair("a\\b", "a\\b"), "a\\\\b");
    EXPECT_EQ(render_word_pair("ab", "a\x02"), "a<BO>\\\x02<BO>");
    EXPECT_EQ(spell_feedback("<EXEC", "<EXEC"), "<CE>\\<EXEC \n<SPCK>");
}

TEST(SpellFeedbackTest, TheLineStopsAtWholePairsWithin255Characters) {
    std::string expected;
    std::string answer;
    for (int i = 0; i < 20; ++i) {
        expected += "abcdefgh ";
        answer += "badcfehg ";  // four swaps a word: "<FL>ba<FL>" and so on, 40 bytes
    }
    std::string line = spell_feedback(expected, answer);
    EXPECT_LE(line.size(), max_spell_line_length);
    EXPECT_EQ(line.substr(line.size() - 7), "\n<SPCK>");
    // 4 + 5 pairs of 41 + 7 = 216; a sixth pair would make 257.
    std::string one_pair = "<FL>ba<FL><FL>dc<FL><FL>fe<FL><FL>hg<FL> ";
    EXPECT_EQ(line, "<CE>" + one_pair + one_pair + one_pair + one_pair + one_pair + "\n<SPCK>");
}

TEST(SpellFeedbackTest, MarkerLines) {
    EXPECT_TRUE(is_spell_marker("<SPCK>"));
    EXPECT_TRUE(is_spell_marker("Look again: < SP CK >"));
    EXPECT_TRUE(is_spell_marker("<SPELLCHECK: le chat>"));
    EXPECT_TRUE(is_spell_marker("<SPCK:le chat"));
    EXPECT_FALSE(is_spell_marker("<spck>"));
    EXPECT_FALSE(is_spell_marker("<SPC>"));
    EXPECT_FALSE(is_spell_marker("SPCK"));

    std::vector<std::string_view> feedback = {"Not quite.", "<SPCK>", "<SPELLCHECK>"};
    EXPECT_EQ(find_spell_marker(feedback), std::optional<std::size_t>(1));
    std::vector<std::string_view> plain = {"Not quite.", "Try again."};
    EXPECT_EQ(find_spell_marker(plain), std::nullopt);
}

TEST(SpellFeedbackTest, TheExpectedText) {
    EXPECT_EQ(spell_expected_text("<SPCK: le chat>", "un chien"), " le chat");
    EXPECT_EQ(spell_expected_text("<SPELLCHECK:le chien", "x"), "le chien");
    EXPECT_EQ(spell_expected_text("<SPCK>", "the {big |}house"), "the {big |}house");
    // A colon before the marker does not count.
    EXPECT_EQ(spell_expected_text("Note: <SPCK>", "house"), "house");
    // The marker text compares the answer with its own words, whatever the right answers are.
    EXPECT_EQ(spell_feedback(spell_expected_text("<SPCK: le chat>", "un chien"), "le cht"),
              "<CE>le ch_t \n<SPCK>");
}

}  // namespace
}  // namespace tarvo::player
