#pragma once
// Spell-check feedback (general edition): the expected words beside the
// student's words, with extra letters in reverse video, wrong letters in bold,
// swapped pairs blinking and missing letters as underscores, or a hint when a
// word is too far off. The functions build the text; the run loop puts it in
// the marker line's place for one display and gives the line its text back.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvo::player {

// The generated line fits the run loop's line buffer.
inline constexpr std::size_t max_spell_line_length = 255;

// A feedback line that asks for the spell check: it holds "<SPCK" or
// "<SPELLCHECK" once all its blanks are removed.
bool is_spell_marker(std::string_view line);

// The first marker line among an answer's feedback lines, by index.
std::optional<std::size_t> find_spell_marker(std::span<const std::string_view> feedback_lines);

// The text the answer is compared with: after "<SP" and a later `:`, up to the
// next `>` or the end of the line; otherwise the first right answer's pattern
// as written.
std::string spell_expected_text(std::string_view marker_line, std::string_view first_right_pattern);

// One expected word and the student's word at its place: the aligned
// rendering, or the hint (the first letter and one `_` per further letter).
std::string render_word_pair(std::string_view expected, std::string_view student);

// The generated line that replaces the marker line: "<CE>", each expected
// word's rendering followed by a blank, then a newline and "<SPCK>". Pairs
// that would take the line past 255 characters are left off.
std::string spell_feedback(std::string_view expected_text, std::string_view answer);

}  // namespace tarvo::player
