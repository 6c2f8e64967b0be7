// The setting forms of SET a task's lines hold, in the order the player's
// text writer meets them.
#include "lesson/set_directives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo::player {
namespace {

// "name=value" for each setting form found in `texts`, one line each.
std::vector<std::string> assignments_in(std::vector<std::string> texts) {
    std::vector<TextLine> lines(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        lines[i].text = texts[i].data();
        lines[i].next = i + 1 < texts.size() ? &lines[i + 1] : nullptr;
    }
    std::vector<std::string> found;
    for (const SettingAssignment& set : setting_assignments(lines.empty() ? nullptr : &lines[0])) {
        std::string name(lesson_setting_table[static_cast<std::size_t>(set.name)].name);
        found.push_back(name + "=" + set.value);
    }
    return found;
}

TEST(SetDirectives, TheSettingFormsOfATasksLinesInTheirOrder) {
    using Found = std::vector<std::string>;
    struct Case {
        std::vector<std::string> lines;
        Found found;
    };
    const Case cases[] = {
        {{"<SET PASS 60>Go", "x <SET TYP,+2> <SET SOME OFF>"}, {"PASS=60", "TYP=+2", "SOME=OFF"}},
        {{"< SET PASSMARK:50 >"}, {"PASS=50"}},        // a name begins the token
        {{"<SET TIME 1 0> <SET F1 F2 DISABLE>"}, {}},  // no setting named
        {{"\\<SET PASS 10>"}, {}},                     // `\` hides the `<`
        {{"<FOO <SET PASS 20>"}, {"PASS=20"}},         // an unknown `<` is text
        {{"<BO SET PASS 30> <set PASS 40>"}, {}},      // inside another; lower case
        {{"<SET PASS 90"}, {"PASS=90"}},               // the text's end ends it
        {{"<SET LAST>"}, {"LAST="}},
    };
    for (const Case& c : cases) EXPECT_EQ(assignments_in(c.lines), c.found) << c.lines[0];
}

}  // namespace
}  // namespace tarvo::player
