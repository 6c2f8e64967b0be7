#pragma once
// The praise and censure phrases of a lesson, read from the phrase files
// "correct" and "incorrec" when the lesson opens.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::player {

// A table holds at most 20 phrases; further lines of a phrase file are
// ignored. A line longer than 127 characters is read as several phrases of
// at most 127 characters, as the 128-byte line buffer always did.
inline constexpr std::size_t max_phrases = 20;
inline constexpr std::size_t max_phrase_length = 127;

struct PhraseTable {
    // Never empty once loaded: the default phrase stands in for a missing
    // or empty file.
    std::vector<std::string> phrases;
};

// The phrases of a phrase file's bytes (DOS text): pieces of at most 127
// characters, lines of blanks left out, at most 20. A NUL ends the phrase
// it is in, as in a C string.
std::vector<std::string> read_phrases(std::string_view bytes);

// Loads both tables: each file first in the lesson menu's directory
// (`menu_directory` is drive and directory, "O:\TARVO\C1"), then in the
// current directory; a missing or empty file gives the default phrase.
void load_phrase_tables(std::string_view menu_directory, std::string_view default_praise,
                        std::string_view default_censure);

// Back to no tables loaded (program start).
void reset_phrase_tables();
const PhraseTable& praise_phrases();
const PhraseTable& censure_phrases();

// The phrase of slot `random` modulo the table's count.
const std::string& choose_phrase(const PhraseTable& table, unsigned random);

}  // namespace tarvo::player
