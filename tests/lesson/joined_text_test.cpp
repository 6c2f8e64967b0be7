#include "lesson/joined_text.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lesson/pattern_set.h"
#include "lesson/pattern_text.h"

namespace tarvo::player {
namespace {

std::string read(const PatternText& text, PatternText::Position at) {
    std::string characters;
    for (; at != PatternText::end; at = text.next(at)) characters += static_cast<char>(text.at(at));
    return characters;
}

std::string read(JoinedText& text, JoinedText::Position at) {
    std::string characters;
    for (; at != JoinedText::end; at = text.next(at)) characters += static_cast<char>(text.at(at));
    return characters;
}

// Random patterns, their groups split and joined level after level both in
// the text that copies every alternative and in the one that shares them:
// every joined text reads the same, each set takes the same members and
// ends at the same place, and equal texts are one place. A level split from
// its `{` is the level split from the text after it.
TEST(JoinedTextTest, JoinsReadAsTheCopiesTheyStandFor) {
    std::mt19937 random(5);
    const std::string characters = "{{{{}}}}|||\\[[]]-&*ab ";
    int joins = 0;
    for (int round = 0; round < 400; ++round) {
        std::string pattern;
        std::size_t length = 1 + random() % 120;
        while (pattern.size() < length) pattern += characters[random() % characters.size()];
        PatternText copies{pattern};
        JoinedText shared;
        shared.assign(pattern, std::size_t{1} << 20);
        std::vector<std::pair<PatternText::Position, JoinedText::Position>> texts{
            {copies.start(), shared.start()}};
        std::map<std::string, JoinedText::Position> places;
        while (!texts.empty() && places.size() < 300) {
            auto [copied, at] = texts.back();
            texts.pop_back();
            std::string text = read(copies, copied);
            ASSERT_EQ(read(shared, at), text) << pattern;
            auto [known, fresh] = places.emplace(text, at);
            ASSERT_EQ(known->second, at) << "equal texts at two places: " << text;
            if (!fresh) continue;
            // Along both chains at once: each group joined, each set compared.
            for (; copied != PatternText::end; copied = copies.next(copied), at = shared.next(at)) {
                if (copies.at(copied) == '[') {
                    SetMembers expected = set_members(copies, copied);
                    SetMembers got = shared.set_members(at);
                    ASSERT_EQ(got.members, expected.members) << pattern;
                    ASSERT_EQ(read(shared, got.last), read(copies, expected.last)) << pattern;
                    // The walk on after the set, without a place for its `]`.
                    ASSERT_EQ(shared.place_after(shared.set_walk(at).last), shared.next(got.last))
                        << pattern;
                }
                if (copies.at(copied) != '{') continue;
                AlternativeSplit split = split_alternatives(copies, copies.next(copied));
                JoinedText::Split level;
                shared.split(shared.next(at), level);
                ASSERT_EQ(level.count,
                          std::min(split.alternatives.size(), JoinedText::Split::most));
                if (split.alternatives.size() >= JoinedText::Split::most) continue;
                ASSERT_EQ(read(shared, level.rest), read(copies, split.rest)) << pattern;
                // Split from the `{` itself, the same level.
                JoinedText::Split after_brace;
                shared.split_after(at, after_brace);
                ASSERT_EQ(after_brace.count, level.count) << pattern;
                ASSERT_EQ(after_brace.rest, level.rest) << pattern;
                for (std::size_t i = 0; i < level.count; ++i) {
                    std::optional<PatternText::Position> joined = copies.join(
                        split.alternatives[i].from, split.alternatives[i].to, split.rest);
                    ASSERT_TRUE(joined);
                    JoinedText::Position shared_joined = shared.join(
                        level.alternatives[i].from, level.alternatives[i].to, level.rest);
                    ASSERT_EQ(shared.join(after_brace.alternatives[i].from,
                                          after_brace.alternatives[i].to, after_brace.rest),
                              shared_joined)
                        << pattern;
                    texts.emplace_back(*joined, shared_joined);
                    ++joins;
                }
            }
            ASSERT_EQ(at, JoinedText::end);
        }
        ASSERT_FALSE(shared.exhausted());
    }
    EXPECT_GT(joins, 5000);
}

}  // namespace
}  // namespace tarvo::player
