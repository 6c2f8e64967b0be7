#pragma once
// The terminal decoder: turns the bytes a terminal sends into BIOS key words.
// It knows the sequences of xterm and its kin (the function keys, the cursor
// block, the keypad in application mode), the kitty keyboard protocol, the
// Linux console's function keys, Alt sent as an Esc prefix, bracketed paste
// and UTF-8. A sequence it does not know is swallowed whole, never passed on
// as keys.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/charset.h"
#include "common/machine/keyboard.h"

namespace tarvo::machine {

// The bytes the terminal has sent and not yet decoded, read one at a time.
class ByteInput {
public:
    explicit ByteInput(std::string_view bytes) : bytes_(bytes) {}
    bool at_end() const { return position_ >= bytes_.size(); }
    // Only when not at the end.
    std::uint8_t peek() const { return static_cast<std::uint8_t>(bytes_[position_]); }
    std::uint8_t next() { return static_cast<std::uint8_t>(bytes_[position_++]); }
    std::size_t position() const { return position_; }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

enum class DecodeStatus {
    accepted,    // a key, or a mark of bracketed paste, was read
    rejected,    // bytes that stand for no key were read and are dropped
    incomplete,  // the bytes so far begin a sequence whose end has not come yet
};

enum class PasteMark { none, start, end };

struct DecodeStep {
    DecodeStatus status = DecodeStatus::incomplete;
    std::optional<KeyWord> key;  // accepted: the key, if the bytes were one
    PasteMark paste = PasteMark::none;
};

struct DecodeContext {
    CharacterSet set = CharacterSet::cp437;
    // Inside bracketed paste every character is an ordinary key.
    bool in_paste = false;
    // False once the terminal has been quiet for the Esc timeout: then what
    // has come is all there is, and an unfinished sequence stands for itself
    // (ESC alone is the Esc key).
    bool more_may_come = true;
};

// Decodes the first key of `input`, which is not at its end. An accepted or
// rejected step leaves `input` after the bytes it used (at least one); after
// an incomplete step the caller keeps every byte for the next try.
DecodeStep decode_key(ByteInput& input, const DecodeContext& context);

// How long the decoder waits for the rest of a sequence after ESC before it
// takes the ESC as the Esc key. Terminals send a sequence in one write, so a
// short wait tells the two apart without a delay anyone notices.
inline constexpr int escape_timeout_ms = 40;

// The decoder of one terminal: keeps bytes between reads and the paste state.
class TerminalDecoder {
public:
    explicit TerminalDecoder(CharacterSet set = CharacterSet::cp437) : set_(set) {}

    void feed(std::string_view bytes) { pending_.append(bytes); }
    // Appends the word of every complete key to `out`. `quiet`: the terminal
    // has sent nothing for the Esc timeout, so an unfinished sequence is
    // decoded as it stands.
    void decode(std::vector<KeyWord>& out, bool quiet);
    // True while bytes wait for the rest of their sequence.
    bool has_unfinished() const { return !pending_.empty(); }

private:
    CharacterSet set_;
    std::string pending_;
    bool in_paste_ = false;
};

}  // namespace tarvo::machine
