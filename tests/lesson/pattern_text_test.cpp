#include "lesson/pattern_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo::player {
namespace {

std::string chain_from(const PatternText& text, PatternText::Position position) {
    std::string characters;
    for (; position != PatternText::end; position = text.next(position)) {
        characters.push_back(static_cast<char>(text.at(position)));
    }
    return characters;
}

// A kept index, grown by one large text, serves many small texts after it:
// each text's joins are found again within it and nothing of an earlier text
// stays behind (left over, the entries would fill the index and a lookup
// would find no free slot).
TEST(PatternTextTest, AKeptIndexStartsEmptyForEachText) {
    PatternText text{""};
    text.keep_index_size();
    text.assign("abcdefghijklmnopqrstuvwxyz");
    std::vector<PatternText::Position> places;
    for (PatternText::Position p = text.start(); p != PatternText::end; p = text.next(p)) {
        places.push_back(p);
    }
    places.push_back(PatternText::end);
    // Hundreds of nodes: each last copied character before each chain.
    for (std::size_t to = 1; to < places.size(); ++to) {
        for (PatternText::Position rest : places)
            ASSERT_TRUE(text.join(places[0], places[to], rest));
    }
    for (int round = 0; round < 2000; ++round) {
        std::string pattern = std::to_string(round * 7919) + "{ab|cd}ef";
        text.assign(pattern);
        PatternText::Position start = text.start();
        // The whole text copied before itself: new nodes for every round.
        PatternText::Position twice = *text.join(start, PatternText::end, start);
        EXPECT_EQ(twice, *text.join(start, PatternText::end, start));
        EXPECT_EQ(chain_from(text, twice), pattern + pattern);
        PatternText::Position other = *text.join(text.next(start), PatternText::end, start);
        EXPECT_EQ(chain_from(text, other), pattern.substr(1) + pattern);
        EXPECT_EQ(text.next(twice), other);
    }
}

}  // namespace
}  // namespace tarvo::player
