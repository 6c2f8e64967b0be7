// Answer patterns: groups, alternatives and sets as the matcher splits them.
#include <string>
#include <vector>

#include "lesson/match_answer.h"
#include "tools/lsncheck/script_model.h"

namespace tarvo::tools::lsncheck {

namespace {

// One open group, or the whole pattern at the bottom of the stack. The count starts at 1 because a
// group without any '|' is itself one alternative.
struct Level {
    int opened_at = 0;  // the `{`, or the pattern's first character
    int alternatives = 1;
    bool whole = false;
};

void report_alternatives(const CheckedLine& at, int offset, const Level& level,
                         Findings& findings) {
    // Seven alternatives, as in a|b|c|d|e|f|g with its six bars, are the first count to be
    // reported.
    if (level.alternatives <= static_cast<int>(player::max_alternatives)) return;
    findings.error(at, offset + level.opened_at,
                   std::to_string(level.alternatives) + " alternatives in one " +
                       (level.whole ? std::string("pattern") : std::string("group")) +
                       ": the matcher takes at most six, so nothing fits (nest groups: "
                       "{a|b|c}|{d|e|f}|g)");
}

}  // namespace

void check_pattern(const CheckedLine& at, int offset, std::string_view pattern,
                   Findings& findings) {
    // The whole pattern is reported at its first character.
    int first = static_cast<int>(pattern.find_first_not_of(' '));
    // The bottom level stays on the stack throughout, so levels.back() is valid everywhere below.
    // In a blank pattern no first character is found and position 0 is used.
    std::vector<Level> levels{Level{first < 0 ? 0 : first, 1, true}};
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        int here = static_cast<int>(i);
        if (c == '\\') {
            // The character after a backslash is skipped, so an escaped brace, bar or bracket has
            // no effect here.
            ++i;
        } else if (c == '{') {
            levels.push_back({here, 1, false});
        } else if (c == '}') {
            if (levels.size() == 1) {
                findings.error(at, offset + here,
                               "a '}' without its '{': the rest of the pattern is joined to "
                               "every alternative before it (write \\} for a brace)");
                continue;
            }
            // Bars count only for the innermost open group. In {a|b|c}|{d|e|f}|g each group has 3
            // alternatives and the whole pattern has 3, though there are six bars in all.
            report_alternatives(at, offset, levels.back(), findings);
            levels.pop_back();
        } else if (c == '|') {
            ++levels.back().alternatives;
        } else if (c == '[') {
            std::size_t j = i + 1;
            while (j < pattern.size() && pattern[j] != ']') j += pattern[j] == '\\' ? 2 : 1;
            // An escaped character moves j by two, so j can pass the end: in [a\] the bracket is
            // escaped, j goes from 2 to 4, and the set counts as unclosed.
            if (j >= pattern.size()) {
                findings.error(at, offset + here,
                               "an unclosed '[': the set takes any character and the rest of "
                               "the pattern with it (write \\[ for a bracket)");
            }
        }
    }
    // Groups still open are reported from the innermost outwards, each at its own '{', until only
    // the whole pattern is left for the last count.
    while (levels.size() > 1) {
        findings.error(at, offset + levels.back().opened_at,
                       "an unclosed '{': write its '}' (or \\{ for a brace)");
        levels.pop_back();
    }
    report_alternatives(at, offset, levels.back(), findings);
}

}  // namespace tarvo::tools::lsncheck
