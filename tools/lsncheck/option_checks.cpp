// Option tokens: the keyword table is searched by prefix, so a misspelt or
// longer keyword silently becomes another option.
#include <cctype>
#include <string>

#include "lesson/option_keywords.h"
#include "tools/lsncheck/script_model.h"

namespace tarvo::tools::lsncheck {

namespace {

// The cast is needed because isalpha is undefined for negative values, and a screen byte above 127
// is negative where char is signed.
bool is_letter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// A keyword may have several rows, one for each way of spelling it out, as SCO has SCORED and
// SCORE.
struct LongForm {
    std::string_view keyword;
    std::string_view spelt_out;
};

// The spelt-out names authors write for an option: any beginning of one of
// them reads as the keyword and means what it says.
constexpr LongForm long_forms[] = {
    {"SCO", "SCORED"},         {"SCO", "SCORE"},       {"NOSC", "NOSCORE"},
    {"PAS", "PASS"},           {"NOPA", "NOPASS"},     {"REP", "REPEAT"},
    {"NOR", "NOREPEAT"},       {"SHO", "SHOW"},        {"NOSH", "NOSHOW"},
    {"CAP", "CAPITALS"},       {"CAP", "CAPS"},        {"NOC", "NOCAPITALS"},
    {"NOC", "NOCAPS"},         {"ACC", "ACCENTS"},     {"NOA", "NOACCENTS"},
    {"BLA", "BLANK"},          {"NOBL", "NOBLANK"},    {"PUN", "PUNCTUATION"},
    {"NOPU", "NOPUNCTUATION"}, {"PRA", "PRAISE"},      {"NOPR", "NOPRAISE"},
    {"COMP", "COMPOSED"},      {"COMP", "COMPOSE"},    {"POS", "POSITION"},
    {"STR", "STRING"},         {"LEN", "LENGTH"},      {"NOLEN", "NOLENGTH"},
    {"GIVE", "GIVEUP"},        {"NOGIVE", "NOGIVEUP"}, {"MAX", "MAXIMUM"},
};

// The long form must belong to the very keyword the player found, and the word must be a beginning
// of it. NOCAP is found as NOC and begins NOCAPITALS, so it passes; NOCASE is also found as NOC
// but begins neither NOCAPITALS nor NOCAPS, so it is reported. A keyword without a long form
// passes only when written exactly.
bool spells_out(std::string_view word, const player::OptionKeyword& row) {
    for (const LongForm& form : long_forms) {
        if (form.keyword == row.keyword && form.spelt_out.starts_with(word)) return true;
    }
    return false;
}

struct OptionMeaning {
    std::string_view keyword;
    std::string_view meaning;
};

// What each keyword does, for the message that names the one a word became.
constexpr OptionMeaning meanings[] = {
    {"SCO", "the task is scored"},
    {"NOSC", "the task is not scored"},
    {"PAS", "the task may be passed"},
    {"NOPA", "the task may not be passed"},
    {"REP", "the task is offered again"},
    {"NOR", "the task is not offered again"},
    {"SHO", "the right answers are shown on giving up"},
    {"NOSH", "the right answers are not shown on giving up"},
    {"D", "feedback goes to the D window"},
    {"NOD", "feedback goes to the question window"},
    {"CAP", "capitals count"},
    {"NOC", "capitals do not count"},
    {"ALL", "every right answer is wanted"},
    {"ANY", "one right answer is enough"},
    {"ACC", "accents count"},
    {"NOA", "accents do not count"},
    {"BLA", "the question window is cleared first"},
    {"NOBL", "the question window is not cleared first"},
    {"PUN", "punctuation counts"},
    {"NOPU", "punctuation does not count"},
    {"PRA", "praise and censure phrases"},
    {"NOPR", "no praise and censure phrases"},
    {"COMP", "the composed layout"},
    {"POS", "no effect"},
    {"STR", "no effect"},
    {"LTOR", "typed left to right"},
    {"RTOL", "typed right to left"},
    {"LEN", "the answer field is limited"},
    {"NOLEN", "the answer field is not limited"},
    {"GIVE", "giving up is allowed"},
    {"NOGIVE", "giving up is not allowed"},
    {"TERM", "giving up is allowed"},
    {"NOTERM", "giving up is not allowed"},
    {"MAX", "a limit on the attempts"},
};

// What a keyword that the prefix rule takes over does instead.
std::string read_as_note(std::string_view word, const player::OptionKeyword& row) {
    std::string note =
        "option '" + std::string(word) + "' is read as '" + std::string(row.keyword) + "'";
    // A keyword missing from the table simply leaves the note without an explanation, so a new
    // keyword should get a row here too.
    for (const OptionMeaning& entry : meanings) {
        if (entry.keyword == row.keyword) note += ": " + std::string(entry.meaning);
    }
    // NOCOMP, for instance, is taken for NOC and so changes how capitals are judged, which the
    // plain note would not make clear.
    if (row.keyword == "NOC" && word.starts_with("NOCO")) {
        note += " (not the opposite of COMP, which cannot be written: leave COMP out)";
    }
    return note;
}

}  // namespace

// Splits the text at each '>' and looks at the first run of letters in every piece. For
// "<NOD><CAP>" the pieces are "<NOD", "<CAP" and an empty one, and the words stand at offset + 1
// and offset + 6. `offset` is where `options` begins in the trimmed line.
void check_option_tokens(const CheckedLine& at, int offset, std::string_view options,
                         Findings& findings) {
    std::size_t start = 0;
    // `start` may equal the size after a final '>'. substr then gives an empty piece, and the
    // missing '>' ends the loop below.
    while (start <= options.size()) {
        std::size_t end = options.find('>', start);
        std::string_view token = options.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Whatever stands before the first letter, such as '<' or blanks, is passed over, and the
        // word ends at the first character that is not a letter. A number after the keyword thus
        // plays no part in the comparison.
        std::size_t letter = 0;
        while (letter < token.size() && !is_letter(token[letter])) ++letter;
        std::size_t word_end = letter;
        while (word_end < token.size() && is_letter(token[word_end])) ++word_end;
        std::string_view word = token.substr(letter, word_end - letter);
        int column = offset + static_cast<int>(start + letter);
        // A piece without letters, like the empty one after the last '>', is passed over in
        // silence.
        if (!word.empty()) {
            // The lookup gets the whole piece, while the messages quote only its word.
            const player::OptionKeyword* row = player::find_option_row(token);
            if (!row) {
                findings.warning(at, column,
                                 "unknown option '" + std::string(word) +
                                     "' is ignored (options are upper case: NOD, NOCAP, ...)");
            } else if (word != row->keyword && !spells_out(word, *row)) {
                findings.warning(at, column, read_as_note(word, *row));
            }
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace tarvo::tools::lsncheck
