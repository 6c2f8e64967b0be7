/*
 * Recognises UTF-8 text and converts it to the one-byte characters of a screen set. Everything
 * rests on decode_at, which accepts or refuses one sequence. Utf8Check runs it over text that
 * arrives in pieces, carrying a cut sequence from one feed to the next and counting what each set
 * cannot show, from which best_set chooses. person_text_in converts a whole text with
 * utf8_to_screen_bytes, but only after is_utf8_text has accepted it.
 */
#include "common/machine/person_text.h"

#include <optional>

#include "common/machine/machine.h"

namespace tarvo::machine {

bool cyrillic_font_stresses(std::uint8_t byte);

namespace {

struct Decoded {
    char32_t character = 0;
    std::size_t length = 0;  // 0: not well-formed
};

// One strictly well-formed UTF-8 sequence at `at`: no overlong forms, no
// surrogates, nothing above U+10FFFF.
Decoded decode_at(std::string_view text, std::size_t at) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the range tests below.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length;
    char32_t value;
    char32_t smallest;
    // C0 and C1 could only begin overlong forms, so the two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    // A sequence cut off by the end of the text gets the same length 0 as a malformed one;
    // is_cut_sequence tells them apart.
    if (at + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) return {};
        value = (value << 6) | (next & 0x3F);
    }
    // E0 80 AF yields 2F, below 0x800, and is refused as overlong; F4 90 80 80 yields 0x110000 and
    // is refused as too large.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

bool is_combining_mark(char32_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

struct Composition {
    char32_t base;
    char32_t mark;
    char32_t composed;
};

// The accented letters the screen sets have, as a base letter and a
// combining mark (the decomposed form some editors save).
constexpr Composition compositions[] = {
    {U'a', 0x0300, U'à'}, {U'a', 0x0301, U'á'}, {U'a', 0x0302, U'â'}, {U'a', 0x0308, U'ä'},
    {U'a', 0x030A, U'å'}, {U'A', 0x0308, U'Ä'}, {U'A', 0x030A, U'Å'}, {U'c', 0x0327, U'ç'},
    {U'C', 0x0327, U'Ç'}, {U'e', 0x0300, U'è'}, {U'e', 0x0301, U'é'}, {U'e', 0x0302, U'ê'},
    {U'e', 0x0308, U'ë'}, {U'E', 0x0301, U'É'}, {U'i', 0x0300, U'ì'}, {U'i', 0x0301, U'í'},
    {U'i', 0x0302, U'î'}, {U'i', 0x0308, U'ï'}, {U'n', 0x0303, U'ñ'}, {U'N', 0x0303, U'Ñ'},
    {U'o', 0x0300, U'ò'}, {U'o', 0x0301, U'ó'}, {U'o', 0x0302, U'ô'}, {U'o', 0x0308, U'ö'},
    {U'O', 0x0308, U'Ö'}, {U'u', 0x0300, U'ù'}, {U'u', 0x0301, U'ú'}, {U'u', 0x0302, U'û'},
    {U'u', 0x0308, U'ü'}, {U'U', 0x0308, U'Ü'}, {U'y', 0x0308, U'ÿ'}, {U'е', 0x0308, U'ё'},
    {U'Е', 0x0308, U'Ё'},
};

// Matches one exact pair of letter and mark; nullopt when the table has no such row.
std::optional<char32_t> compose(char32_t base, char32_t mark) {
    for (const Composition& row : compositions) {
        if (row.base == base && row.mark == mark) return row.composed;
    }
    return std::nullopt;
}

// The Cyrillic font draws a stress mark over some vowels: a vowel followed
// by a combining acute is that byte.
std::optional<std::uint8_t> stressed_byte(char32_t vowel, CharacterSet set) {
    if (set != CharacterSet::cyrillic) return std::nullopt;
    // The glyph table gives the plain vowel for a stressed byte, so both tests are needed to find
    // it. Only the upper half is searched.
    for (int byte = 0x80; byte < 256; ++byte) {
        auto b = static_cast<std::uint8_t>(byte);
        if (cyrillic_font_stresses(b) && glyph_for_byte(b, set) == vowel) return b;
    }
    return std::nullopt;
}

// The start of a well-formed sequence that runs past the end of `text`.
bool is_cut_sequence(std::string_view text, std::size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // E2 82 at the end is cut, as a third byte may follow; E2 41 is not. E0 80 passes as cut too,
    // and decode_at refuses it once the third byte arrives.
    if (lead < 0xC2 || lead > 0xF4 || at + length <= text.size()) return false;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
    }
    return true;
}

}  // namespace

void Utf8Check::feed(std::string_view piece) {
    // Malformed is final: later pieces are not looked at.
    if (malformed_) return;
    std::size_t at = 0;
    // carry_ holds at most three bytes, since a cut sequence is shorter than its length of at most
    // four; so at least one byte of the piece is asked for.
    if (!carry_.empty()) {
        // The cut sequence with enough of this piece to finish it.
        std::string joined = carry_ + std::string(piece.substr(0, 4 - carry_.size()));
        Decoded decoded = decode_at(joined, 0);
        if (decoded.length == 0) {
            // Tiny pieces may not finish it: F0, then 9F, then 98 keep growing the carry until the
            // fourth byte comes.
            if (is_cut_sequence(joined, 0)) {
                carry_ = joined;
                return;
            }
            malformed_ = true;
            return;
        }
        // No length test is needed, because a carried sequence is never ASCII.
        non_ascii_ = true;
        weigh(decoded.character);
        // Skips only the bytes this piece supplied: with E2 82 carried and AC 41 arriving, 3 - 2 =
        // 1, so reading goes on at 41.
        at = decoded.length - carry_.size();
        carry_.clear();
    }
    while (at < piece.size()) {
        Decoded decoded = decode_at(piece, at);
        if (decoded.length == 0) {
            if (is_cut_sequence(piece, at)) {
                carry_ = std::string(piece.substr(at));
            } else {
                malformed_ = true;
            }
            return;
        }
        if (decoded.length > 1) {
            non_ascii_ = true;
            weigh(decoded.character);
        }
        at += decoded.length;
    }
}

void Utf8Check::weigh(char32_t character) {
    // A mark may merge into its letter's byte and a byte order mark is dropped in conversion, so
    // neither counts against a set.
    if (!weigh_sets_ || is_combining_mark(character) || character == 0xFEFF) return;
    if (!byte_for_glyph(character, CharacterSet::cp437)) ++unshown_cp437_;
    if (!byte_for_glyph(character, CharacterSet::cyrillic)) ++unshown_cyrillic_;
}

// The set that lacks fewer characters wins, repeated characters counting each time. With 5 missing
// from code page 437 and none from the Cyrillic set, the result is Cyrillic; a tie gives
// `preferred`.
CharacterSet Utf8Check::best_set(CharacterSet preferred) const {
    if (unshown_cp437_ < unshown_cyrillic_) return CharacterSet::cp437;
    if (unshown_cyrillic_ < unshown_cp437_) return CharacterSet::cyrillic;
    return preferred;
}

bool is_utf8_text(std::string_view bytes) {
    bool non_ascii = false;
    for (std::size_t at = 0; at < bytes.size();) {
        Decoded decoded = decode_at(bytes, at);
        if (decoded.length == 0) return false;
        non_ascii = non_ascii || decoded.length > 1;
        at += decoded.length;
    }
    // Pure ASCII and empty text give false too; they need no conversion.
    return non_ascii;
}

std::string utf8_to_screen_bytes(std::string_view utf8, CharacterSet set,
                                 std::vector<UnshowableCharacter>* unshowable) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        Decoded decoded = decode_at(utf8, at);
        // A malformed byte is taken as the character of the same number, E9 as U+00E9, and the
        // loop moves on by one byte.
        if (decoded.length == 0) decoded = {static_cast<unsigned char>(utf8[at]), 1};
        std::size_t next = at + decoded.length;
        char32_t character = decoded.character;
        // A combining mark follows its letter, so the next character must be known before this one
        // is written.
        Decoded mark = next < utf8.size() ? decode_at(utf8, next) : Decoded{};
        if (mark.length > 0 && is_combining_mark(mark.character)) {
            std::optional<std::uint8_t> byte;
            if (mark.character == 0x0301) byte = stressed_byte(character, set);
            // A stressed vowel of the font goes before a composed letter. In code page 437, e and
            // U+0301 compose to é, and three input bytes become one.
            if (auto composed = compose(character, mark.character); !byte && composed) {
                byte = byte_for_glyph(*composed, set);
            }
            // Without a byte for the pair, the letter is converted alone and the mark is handled
            // as a character of its own in the next round.
            if (byte) {
                out += static_cast<char>(*byte);
                at = next + mark.length;
                continue;
            }
        }
        if (character == 0xFEFF) {  // byte order mark
            at = next;
            continue;
        }
        // Written without a glyph lookup, so line ends and other control characters stay as they
        // are.
        if (character < 0x80) {
            out += static_cast<char>(character);
        } else if (auto byte = byte_for_glyph(character, set)) {
            out += static_cast<char>(*byte);
        } else {
            out += unshowable_replacement;
            // `at` is the byte offset in the UTF-8 input, not in the output.
            if (unshowable) unshowable->push_back({at, character});
        }
        at = next;
    }
    return out;
}

std::string person_text_in(std::string_view bytes, CharacterSet set) {
    // One malformed byte anywhere leaves the whole text as it is, taken to be in a screen set
    // already.
    if (!is_utf8_text(bytes)) return std::string(bytes);
    return utf8_to_screen_bytes(bytes, set);
}

std::string person_text(std::string_view bytes) {
    // Reads the machine's set at each call, so changing character_set affects later conversions
    // only.
    return person_text_in(bytes, the_machine().character_set);
}

}  // namespace tarvo::machine
