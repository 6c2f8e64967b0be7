/*
 * Pairs the expected words with the student's words by position, aligns each pair and turns the
 * operations into marked text, falling back to a hint when no alignment is given. The pairs are
 * joined into one display line of limited length. Characters from either word pass through the
 * escaping helper, while the toggles are added raw so that they act as directives.
 */
#include "lesson/spell_feedback.h"

#include "lesson/character_classes.h"
#include "lesson/spell_alignment.h"

namespace tarvo::player {
namespace {

constexpr std::string_view line_start = "<CE>";
constexpr std::string_view line_end = "\n<SPCK>";
constexpr std::string_view bold_toggle = "<BO>";
constexpr std::string_view reverse_toggle = "<RV>";
constexpr std::string_view blink_toggle = "<FL>";
constexpr char missing_letter = '_';

// Characters the text writer would act on: the directive start, its escape
// character and the attribute codes of bold, underline, reverse and blink.
bool acts_in_text(char c) {
    switch (static_cast<unsigned char>(c)) {
        case '<':
        case '\\':
        case 2:
        case 23:
        case 30:
        case 28: return true;
        default: return false;
    }
}

// The student's characters (and the hint's letter) are shown, never obeyed:
// a typed `<` must not start a directive.
void append_shown(std::string& line, char c) {
    if (acts_in_text(c)) line.push_back('\\');
    line.push_back(c);
}

// The same toggle switches the attribute on and off, so it must stand on both sides of the
// characters.
void append_marked(std::string& line, std::string_view toggle, std::string_view characters) {
    line += toggle;
    for (char c : characters) append_shown(line, c);
    line += toggle;
}

// Words are maximal runs of characters other than the space; `position`
// moves past the word. An empty view when no word is left.
std::string_view next_word(std::string_view text, std::size_t& position) {
    while (position < text.size() && text[position] == ' ') ++position;
    std::size_t start = position;
    while (position < text.size() && text[position] != ' ') ++position;
    return text.substr(start, position - start);
}

std::string hint(std::string_view expected) {
    // A one-letter word shows only `_`, since its first letter would give the whole word away.
    // "house" becomes `h____`.
    if (expected.size() < 2) return std::string(1, missing_letter);
    std::string shown;
    append_shown(shown, expected[0]);
    shown.append(expected.size() - 1, missing_letter);
    return shown;
}

}  // namespace

bool is_spell_marker(std::string_view line) {
    std::string packed;
    for (char c : line) {
        if (!is_blank_character(static_cast<unsigned char>(c))) packed.push_back(c);
    }
    // The closing `>` is not part of the search, so a marker with its own text, such as
    // `<SPCK:word>`, also counts.
    return packed.find("<SPCK") != std::string::npos ||
           packed.find("<SPELLCHECK") != std::string::npos;
}

std::optional<std::size_t> find_spell_marker(std::span<const std::string_view> feedback_lines) {
    for (std::size_t i = 0; i < feedback_lines.size(); ++i) {
        if (is_spell_marker(feedback_lines[i])) return i;
    }
    return std::nullopt;
}

std::string spell_expected_text(std::string_view marker_line,
                                std::string_view first_right_pattern) {
    std::size_t marker = marker_line.find("<SP");
    if (marker != std::string_view::npos) {
        std::size_t colon = marker_line.find(':', marker);
        if (colon != std::string_view::npos) {
            std::string_view after = marker_line.substr(colon + 1);
            // Without a `>` the find gives npos and substr runs to the end of the line. `<SPCK:red
            // house>` yields "red house"; `<SPCK:>` yields an empty text, not the pattern.
            return std::string(after.substr(0, after.find('>')));
        }
    }
    return std::string(first_right_pattern);
}

// "cat" against "cart" aligns as `..D.` and shows `ca<RV>r<RV>t`. With an empty student word,
// "cat" gives `___` (cost 6, limit 6), but "house" gives the hint (cost 10, limit 8).
std::string render_word_pair(std::string_view expected, std::string_view student) {
    std::optional<std::string> operations = align_words(expected, student);
    if (!operations) return hint(expected);
    std::string shown;
    std::size_t at = 0;  // the student's position
    for (char operation : *operations) {
        switch (operation) {
            case spell_same: append_shown(shown, student[at++]); break;
            case spell_substituted:
                append_marked(shown, bold_toggle, student.substr(at++, 1));
                break;
            case spell_extra: append_marked(shown, reverse_toggle, student.substr(at++, 1)); break;
            // No student letter is used up here, so the position stays where it is.
            case spell_missing: shown.push_back(missing_letter); break;
            case spell_swapped:
                // One swap operation covers two student letters, hence the step of 2.
                append_marked(shown, blink_toggle, student.substr(at, 2));
                at += 2;
                break;
        }
    }
    return shown;
}

std::string spell_feedback(std::string_view expected_text, std::string_view answer) {
    std::string line(line_start);
    std::size_t expected_at = 0;
    std::size_t answer_at = 0;
    for (;;) {
        std::string_view expected = next_word(expected_text, expected_at);
        // The expected words set the length: surplus student words are ignored, and when the
        // student's words run out the rest are paired with an empty one.
        if (expected.empty()) break;
        std::string_view student = next_word(answer, answer_at);
        // The sum below counts the blank and the closing text too, so a first pair may hold at
        // most 255 - 4 - 1 - 7 = 243 characters. The first pair that does not fit ends the line,
        // even if a later one is shorter.
        std::string pair = render_word_pair(expected, student);
        // Whole pairs only, so no marker is cut in half.
        if (line.size() + pair.size() + 1 + line_end.size() > max_spell_line_length) break;
        line += pair;
        line.push_back(' ');
    }
    line += line_end;
    return line;
}

}  // namespace tarvo::player
