// What a text of a lesson shows once its markup is left out, as the
// authors' tools measure and quote it.
#include "lesson/directive_syntax.h"

#include <gtest/gtest.h>

namespace tarvo::player {
namespace {

TEST(ShownText, LeavesOutTheMarkupThePlayerActsOn) {
    struct Case {
        std::string_view text, shown;
    };
    const Case cases[] = {
        {"Say <BO>yes<BO> now", "Say yes now"},
        {"< BO >spaced", "spaced"},         // blanks after `<` and before `>`
        {"<SET PASS 60>Answer", "Answer"},  // any directive of the table
        {"\x02"
         "bold\x02, \x17under",
         "bold, under"},                     // attribute codes
        {"a \\<BO> b \\\\", "a <BO> b \\"},  // a backslash takes the next literally
        {"<FOO bar> x", "<FOO bar> x"},      // unknown: shown as it stands
        {"<bo>x", "<bo>x"},                  // keywords are upper case
        {"tail <BO", "tail <BO"},            // not closed
        {"end\\", "end"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown_text(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace tarvo::player
