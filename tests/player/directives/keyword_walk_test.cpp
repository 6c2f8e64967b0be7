// Every keyword of the directive table and of the option table as the
// language had them before the sound directives, and every abbreviation and
// longer spelling of them, still finds the slot or row it always found.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lesson/option_keywords.h"
#include "player/directives/directive_table.h"

namespace tarvo::player {
namespace {

// The directive keywords in their slots, as lessons were written against them.
constexpr std::string_view older_directives[] = {
    "UNG", "BO",   "UL",  "UN",  "RE",  "RV",   "FL",   "NAME", "BEEP", "N",    "DELAY", "BLA",
    "CLE", "SIZE", "POP", "TOP", "ADD", "DEL",  "INS",  "TYP",  "M",    "GLUE", "RAND",  "DIR",
    "F1",  "F2",   "F3",  "F4",  "F5",  "F6",   "F7",   "F8",   "F9",   "F10",  "D",     "T",
    "Q",   "IM",   "CUR", "CE",  "SET", "FILL", "LAST", "COR",  "EXEC", "E"};

// The option keywords in their rows, with each row's masks.
struct OlderOption {
    std::string_view keyword;
    std::uint16_t and_mask;
    std::uint16_t or_bits;
};
constexpr OlderOption older_options[] = {
    {"SCO", 0xFFFE, 0x0001},    {"NOSC", 0xFFFE, 0x0000},   {"PAS", 0xFFF7, 0x0008},
    {"NOPA", 0xFFF7, 0x0000},   {"REP", 0xFFFD, 0x0002},    {"NOR", 0xFFFD, 0x0000},
    {"SHO", 0xFFFB, 0x0004},    {"NOSH", 0xFFFB, 0x0000},   {"D", 0xFFEF, 0x0010},
    {"NOD", 0xFFEF, 0x0000},    {"CAP", 0xFFDF, 0x0020},    {"NOC", 0xFFDF, 0x0000},
    {"ALL", 0xF7FF, 0x0800},    {"ANY", 0xF7FF, 0x0000},    {"ACC", 0xFF7F, 0x0080},
    {"NOA", 0xFF7F, 0x0000},    {"BLA", 0xFFBF, 0x0040},    {"NOBL", 0xFFBF, 0x0000},
    {"PUN", 0xFEFF, 0x0100},    {"NOPU", 0xFEFF, 0x0000},   {"PRA", 0xFDFF, 0x0200},
    {"NOPR", 0xFDFF, 0x0000},   {"COMP", 0xFBFF, 0x0400},   {"NOCO", 0xFBFF, 0x0000},
    {"POS", 0xEFFF, 0x1000},    {"STR", 0xEFFF, 0x0000},    {"LTOR", 0xDFFF, 0x2000},
    {"RTOL", 0xDFFF, 0x0000},   {"LEN", 0xBFFF, 0x4000},    {"NOLEN", 0xBFFF, 0x0000},
    {"GIVE", 0x7FFF, 0x8000},   {"NOGIVE", 0x7FFF, 0x0000}, {"TERM", 0x7FFF, 0x8000},
    {"NOTERM", 0x7FFF, 0x0000}, {"MAX", 0x7777, 0x8888},
};

// The older language's answer: the first keyword that is a prefix.
int older_directive_slot(std::string_view text) {
    for (std::size_t i = 0; i < std::size(older_directives); ++i) {
        if (text.starts_with(older_directives[i])) return static_cast<int>(i);
    }
    return -1;
}
int older_option_row(std::string_view word) {
    for (std::size_t i = 0; i < std::size(older_options); ++i) {
        if (word.starts_with(older_options[i].keyword)) return static_cast<int>(i);
    }
    return -1;
}

// Each keyword, each of its abbreviations, each followed by every letter and
// digit and by the ends a directive or option has.
std::vector<std::string> texts_around(std::string_view keyword) {
    std::vector<std::string> texts;
    const std::string tails[] = {"", ">", " 1>", ",x>", "\t>"};
    for (std::size_t length = 1; length <= keyword.size(); ++length) {
        std::string stem(keyword.substr(0, length));
        for (const std::string& tail : tails) texts.push_back(stem + tail);
        for (char c = 'A'; c <= 'Z'; ++c) texts.push_back(stem + c);
        for (char c = '0'; c <= '9'; ++c) texts.push_back(stem + c);
    }
    return texts;
}

TEST(KeywordWalk, EveryOlderDirectiveTextFindsItsOlderSlot) {
    int walked = 0;
    for (std::string_view keyword : older_directives) {
        for (const std::string& text : texts_around(keyword)) {
            int before = older_directive_slot(text);
            int now = find_directive_slot(text);
            // A text no older keyword began may now be a sound directive;
            // everything else is found exactly where it was.
            if (before == -1 && now >= filled_directive_slots - 3) continue;
            EXPECT_EQ(now, before) << text;
            ++walked;
        }
    }
    EXPECT_GT(walked, 3000);
}

TEST(KeywordWalk, EveryOlderOptionTextFindsItsOlderRow) {
    for (const OlderOption& option : older_options) {
        for (const std::string& text : texts_around(option.keyword)) {
            int before = older_option_row(text);
            const OptionKeyword* row = find_option_row(text);
            if (before == -1) {
                EXPECT_EQ(row, nullptr) << text;
                continue;
            }
            ASSERT_NE(row, nullptr) << text;
            EXPECT_EQ(row->keyword, older_options[before].keyword) << text;
            EXPECT_EQ(row->and_mask, older_options[before].and_mask) << text;
            EXPECT_EQ(row->or_bits, older_options[before].or_bits) << text;
        }
    }
}

TEST(KeywordWalk, TheSoundKeywordsBeginWithNoOlderKeywordAndAreFoundInTheirSlots) {
    const std::pair<std::string_view, int> sound[] = {{"PLAY", 46}, {"SAY", 47}, {"SPEAK", 48}};
    for (auto [keyword, slot] : sound) {
        EXPECT_EQ(older_directive_slot(keyword), -1) << keyword;
        EXPECT_EQ(find_directive_slot(std::string(keyword) + " x>"), slot) << keyword;
        // A window switch is never cut at them.
        EXPECT_EQ(older_directive_slot(keyword.substr(0, 1)), -1) << keyword;
    }
}

}  // namespace
}  // namespace tarvo::player
