// The width of the widest answer of any pattern, checked against the plain
// count wherever that one finishes within its budget.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lesson/pattern_text.h"
#include "lesson/pattern_width.h"
#include "tests/lesson/reference_matcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int width = player::pattern_width(text);
    std::string pattern(text.substr(0, text.find('\0')));
    if (pattern.size() <= player::max_pattern_length) {
        try {
            int expected = testing::reference::Width(3000).widest(pattern);
            if (width != expected) {
                std::fprintf(stderr, "pattern_width gave %d, the reference %d\n", width, expected);
                std::abort();
            }
        } catch (const testing::reference::BudgetExhausted&) {
        }
    }
    return 0;
}
