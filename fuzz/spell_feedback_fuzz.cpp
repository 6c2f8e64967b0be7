// Spell-check feedback on any marker line, right answer and student answer:
// the generated line stays within the run loop's buffer.
#include <cstdlib>
#include <string>

#include "fuzz/support/fuzz_input.h"
#include "lesson/spell_feedback.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    auto parts = input.parts(3);
    (void)player::is_spell_marker(parts[0]);
    std::string expected = player::spell_expected_text(parts[0], parts[1]);
    std::string line = player::spell_feedback(expected, parts[2]);
    if (line.size() > player::max_spell_line_length) std::abort();
    (void)player::render_word_pair(parts[1], parts[2]);
    return 0;
}
