#pragma once
// Text files a person writes (lesson scripts, taskbase sources, phrase files,
// imported texts, the roll book, the string file) are often saved as UTF-8,
// the way every Linux editor saves them. Such a file is turned into the
// edition's character set as it is read; a file already in the edition's own
// bytes (never valid UTF-8 once it holds accented letters) is left alone.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/charset.h"

namespace tarvo::machine {

// True when `bytes` is well-formed UTF-8 and holds at least one non-ASCII byte.
bool is_utf8_text(std::string_view bytes);

// is_utf8_text of a text given in pieces, so a file need not be held whole.
class Utf8Check {
public:
    // `weigh_sets`: also count, for each character set, the characters it
    // has no screen byte for (best_set).
    explicit Utf8Check(bool weigh_sets = false) : weigh_sets_(weigh_sets) {}
    void feed(std::string_view piece);
    // Malformed so far: no later piece can make the text UTF-8.
    bool malformed() const { return malformed_; }
    // is_utf8_text of everything fed, once the last piece was fed.
    bool is_utf8_text() const { return !malformed_ && carry_.empty() && non_ascii_; }
    // The set that shows more of the text's characters; `preferred` when
    // both show them alike (or the sets were not weighed).
    CharacterSet best_set(CharacterSet preferred) const;

private:
    void weigh(char32_t character);
    bool weigh_sets_;
    std::size_t unshown_cp437_ = 0;
    std::size_t unshown_cyrillic_ = 0;
    std::string carry_;  // the start of a sequence that the last piece cut
    bool malformed_ = false;
    bool non_ascii_ = false;
};

// A character of a UTF-8 text that the character set has no screen byte for.
struct UnshowableCharacter {
    std::size_t offset = 0;  // of its first byte in the UTF-8 text
    char32_t character = 0;
};

// What an unshowable character becomes in the converted text.
inline constexpr char unshowable_replacement = '?';

// Converts well-formed UTF-8 to screen bytes of `set`. A letter followed by a
// combining accent becomes the accented letter where the set has one; a byte
// order mark is dropped; any other character without a screen byte becomes
// `unshowable_replacement` and is listed in `unshowable` when given.
std::string utf8_to_screen_bytes(std::string_view utf8, CharacterSet set,
                                 std::vector<UnshowableCharacter>* unshowable = nullptr);

// The text of a file a person wrote, in the bytes of `set`: converted when it
// is UTF-8 text, unchanged otherwise.
std::string person_text_in(std::string_view bytes, CharacterSet set);

// The same in the character set of the running edition.
std::string person_text(std::string_view bytes);

}  // namespace tarvo::machine
