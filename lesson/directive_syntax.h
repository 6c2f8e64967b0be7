#pragma once
// The lexical side of the lesson markup, shared by the player's scanner and
// the authors' tools: the directive keywords in their slots, and the
// characters and numbers directive arguments are read with. A keyword is
// found by the first slot whose keyword is a prefix of the text after `<`, so
// the order of the slots is part of the language (DELAY before DEL and D, NAME
// before N, EXEC before E), and slots 23 to 36 are the window switches: slot
// n switches output to the author window of kind n. The sound directives
// came last, with keywords no earlier keyword is a prefix of, so every older
// directive is found where it always was.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::player {

inline constexpr int directive_slot_count = 56;
inline constexpr int filled_directive_slots = 49;

// clang-format off
inline constexpr std::array<std::string_view, directive_slot_count> directive_keywords = {
    "UNG", "BO", "UL", "UN", "RE", "RV", "FL", "NAME", "BEEP", "N",        //  0 to  9
    "DELAY", "BLA", "CLE", "SIZE", "POP", "TOP", "ADD", "DEL", "INS", "TYP", // 10 to 19
    "M", "GLUE", "RAND",                                                      // 20 to 22
    "DIR",                                                  // 23  directions window
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", // 24 to 33  help windows
    "D", "T", "Q",                                          // 34 to 36  D, T, question windows
    "IM", "CUR", "CE", "SET", "FILL", "LAST", "COR", "EXEC", "E", // 37 to 45
    "PLAY", "SAY", "SPEAK",                                 // 46 to 48  the lesson sound
};  // slots 49 to 55 stay free
// clang-format on

// Slot numbers the scanner and the handlers refer to.
namespace slot {
inline constexpr int ung = 0;
inline constexpr int bold = 1;
inline constexpr int beep = 8;  // slots 1 to 8 are allowed in every window
inline constexpr int first_window_switch = 23;
inline constexpr int directions = 23;
inline constexpr int d_window = 34;
inline constexpr int t_window = 35;
inline constexpr int question = 36;
inline constexpr int last_window_switch = 36;
inline constexpr int bla = 11;
inline constexpr int name = 7;
inline constexpr int n = 9;
inline constexpr int fill = 41;
inline constexpr int last = 42;
inline constexpr int cor = 43;
inline constexpr int ce = 39;
inline constexpr int play = 46;
inline constexpr int say = 47;
inline constexpr int speak = 48;
}  // namespace slot

// The slot whose keyword is a prefix of `text` (case-sensitive), or -1.
int find_directive_slot(std::string_view text);

// The longest argument token; longer ones are cut to this many characters
// (the rest of the token is skipped, so the next token is the next argument).
inline constexpr std::size_t max_token_length = 79;

inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
inline bool is_separator(char c) {
    return is_blank(c) || c == ',' || c == ';' || c == ':';
}
inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Where the keyword of the directive whose `<` stands at `open` begins:
// blanks after the `<` are skipped.
inline std::size_t keyword_start(std::string_view text, std::size_t open) {
    std::size_t at = open + 1;
    while (at < text.size() && is_blank(text[at])) ++at;
    return at;
}

// A leading decimal number, as the C library's atoi reads one but saturated
// at 32767, so no argument can overflow a 16-bit field.
int leading_number(std::string_view digits);

// What SET makes of a lesson setting from its value token: `+n` or `-n`
// adds to the value (kept in 16 bits) and makes it relative, digits store
// 0 to 99 (a larger number stores 0), OFF stores the default; none for any
// other token, which leaves the setting as it was.
struct SettingChange {
    std::int16_t value;
    bool relative;  // the value was added to, not stored
};
std::optional<SettingChange> set_setting_value(std::int16_t current, std::int16_t default_value,
                                               std::string_view token);

// The author-window index a name gives: `dir` or `directions` 0, `f1` to
// `f10` 1 to 10, `d` 11, `t` or `text` 12, case-insensitive; -1 for anything
// else, `f` with a number above 12 included.
int parse_window_name(std::string_view token);

// True for `q` or `question` (case-insensitive).
bool names_question_window(std::string_view token);

std::string to_lower(std::string_view text);

// What a text of a lesson shows, its markup left out: the directives the
// table knows (to their `>`), the attribute codes, and the `\` that takes
// the next character literally. An unknown or unclosed directive stays, as
// the player shows it.
std::string shown_text(std::string_view text);

}  // namespace tarvo::player
