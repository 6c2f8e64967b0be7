#include "common/host/terminal_decoder.h"

#include <algorithm>
#include <array>

#include "common/machine/us_keyboard.h"

namespace tarvo::machine {

namespace {

constexpr std::uint8_t escape_byte = 0x1B;

DecodeStep accept(KeyWord key) {
    return {DecodeStatus::accepted, key, PasteMark::none};
}
DecodeStep accept_paste(PasteMark mark) {
    return {DecodeStatus::accepted, std::nullopt, mark};
}
DecodeStep reject() {
    return {DecodeStatus::rejected, std::nullopt, PasteMark::none};
}
DecodeStep incomplete() {
    return {DecodeStatus::incomplete, std::nullopt, PasteMark::none};
}
// The bytes ran out inside a sequence: wait for the rest while more may come.
DecodeStep unfinished(const DecodeContext& context) {
    return context.more_may_come ? incomplete() : reject();
}

// ---------------------------------------------------------------------------
// The keys that terminals send as sequences, with their words alone and with
// Shift, Ctrl and Alt (the words of the enhanced BIOS keyboard).

enum class Special {
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    insert,
    del,
    keypad_begin,
};

struct SpecialWords {
    KeyWord plain, shift, ctrl, alt;
};

constexpr std::array<SpecialWords, 23> special_words = {{
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Insert
    {0x5300, 0x5300, 0x9300, 0xA300},  // Delete
    {0x4C00, 0x4C00, 0x8F00, 0x4C00},  // keypad 5 with NumLock off
}};

// Modifier parameter of xterm and kitty: 1 + the sum of these bits.
constexpr int shift_bit = 1;
constexpr int alt_bit = 2;
constexpr int ctrl_bit = 4;

int modifier_bits(int modifier_parameter) {
    return modifier_parameter > 1 ? modifier_parameter - 1 : 0;
}

KeyWord special_key(Special key, int modifier_parameter) {
    const SpecialWords& words = special_words[static_cast<int>(key)];
    int bits = modifier_bits(modifier_parameter);
    if (bits & ctrl_bit) return words.ctrl;
    if (bits & alt_bit) return words.alt;
    if (bits & shift_bit) return words.shift;
    return words.plain;
}

// The final letters of CSI and SS3 that name a key.
struct LetterKey {
    std::uint8_t final;
    Special key;
};
// clang-format off
constexpr LetterKey letter_keys[] = {
    {'A', Special::up},   {'B', Special::down},         {'C', Special::right},
    {'D', Special::left}, {'E', Special::keypad_begin}, {'F', Special::end},
    {'H', Special::home}, {'P', Special::f1},           {'Q', Special::f2},
    {'R', Special::f3},   {'S', Special::f4},
};
// clang-format on

DecodeStep letter_key(std::uint8_t final, int modifier_parameter) {
    for (LetterKey key : letter_keys) {
        if (key.final == final) return accept(special_key(key.key, modifier_parameter));
    }
    return reject();
}

// CSI number ~ (VT220 and xterm; 7, 8 and 11..14 are rxvt's and old xterm's).
struct TildeKey {
    int number;
    Special key;
};
// clang-format off
constexpr TildeKey tilde_keys[] = {
    {1, Special::home},   {2, Special::insert},     {3, Special::del},       {4, Special::end},
    {5, Special::page_up}, {6, Special::page_down}, {7, Special::home},      {8, Special::end},
    {11, Special::f1},    {12, Special::f2},        {13, Special::f3},       {14, Special::f4},
    {15, Special::f5},    {17, Special::f6},        {18, Special::f7},       {19, Special::f8},
    {20, Special::f9},    {21, Special::f10},       {23, Special::f11},      {24, Special::f12},
};
// clang-format on

constexpr int paste_start_number = 200;
constexpr int paste_end_number = 201;

// SS3 finals of the keypad in application mode: the words of the keypad keys
// with NumLock on, so a digit typed there is a digit and + and - are the
// keypad's own; the rxvt Ctrl+arrows a..d.
struct KeypadKey {
    std::uint8_t final;
    KeyWord word;
};
// clang-format off
constexpr KeypadKey ss3_keypad_keys[] = {
    {'M', 0x1C0D},  // Enter
    {'j', 0x372A},  // *
    {'k', 0x4E2B},  // +
    {'l', 0x332C},  // , (the VT220 keypad's comma)
    {'m', 0x4A2D},  // -
    {'n', 0x532E},  // .
    {'o', 0x352F},  // /
    {'p', 0x5230}, {'q', 0x4F31}, {'r', 0x5032}, {'s', 0x5133}, {'t', 0x4B34},  // 0 .. 4
    {'u', 0x4C35}, {'v', 0x4D36}, {'w', 0x4737}, {'x', 0x4838}, {'y', 0x4939},  // 5 .. 9
    {'X', 0x0D3D},  // =
    {'a', 0x8D00}, {'b', 0x9100}, {'c', 0x7400}, {'d', 0x7300},  // rxvt Ctrl+Up Down Right Left
};
// clang-format on

// The kitty keyboard protocol's keypad keys, 57399 onwards.
constexpr int kitty_keypad_first = 57399;
// clang-format off
constexpr std::array<KeyWord, 29> kitty_keypad_words = {
    0x5230, 0x4F31, 0x5032, 0x5133, 0x4B34, 0x4C35, 0x4D36, 0x4737, 0x4838, 0x4939,  // 0 .. 9
    0x532E,  // decimal
    0x352F,  // divide
    0x372A,  // multiply
    0x4A2D,  // subtract
    0x4E2B,  // add
    0x1C0D,  // Enter
    0x0D3D,  // equal
    0x332C,  // separator
    0x4B00, 0x4D00, 0x4800, 0x5000,  // Left Right Up Down
    0x4900, 0x5100, 0x4700, 0x4F00,  // PgUp PgDn Home End
    0x5200, 0x5300,                  // Insert Delete
    0x4C00,                          // begin (keypad 5 with NumLock off)
};
// clang-format on

// ---------------------------------------------------------------------------
// Control sequences.

// A control sequence: parameters (each with its ':' sub-parameters; -1 where
// left out), whether it had a private marker or intermediate bytes, and its
// final byte.
struct ControlSequence {
    std::vector<std::vector<int>> parameters;
    bool private_or_intermediate = false;
    std::uint8_t final = 0;

    int parameter(std::size_t index, int fallback) const {
        if (index >= parameters.size() || parameters[index].empty()) return fallback;
        int value = parameters[index][0];
        return value < 0 ? fallback : value;
    }
    int sub_parameter(std::size_t index, std::size_t sub, int fallback) const {
        if (index >= parameters.size() || sub >= parameters[index].size()) return fallback;
        int value = parameters[index][sub];
        return value < 0 ? fallback : value;
    }
};

// Longer parameter strings than this are no key of any terminal.
constexpr std::size_t max_parameter_bytes = 32;
// Parameter values are capped so that garbage cannot overflow them.
constexpr int max_parameter_value = 1'000'000;

void add_parameter_byte(ControlSequence& sequence, std::uint8_t byte) {
    if (sequence.parameters.empty()) sequence.parameters.emplace_back(1, -1);
    if (byte == ';') {
        sequence.parameters.emplace_back(1, -1);
    } else if (byte == ':') {
        sequence.parameters.back().push_back(-1);
    } else if (byte >= '0' && byte <= '9') {
        int& value = sequence.parameters.back().back();
        if (value < 0) value = 0;
        if (value < max_parameter_value) value = value * 10 + (byte - '0');
    } else {
        sequence.private_or_intermediate = true;  // < = > ? mark a reply, not a key
    }
}

// The key of a character code of the kitty protocol (and of xterm's
// modifyOtherKeys, which carries the same numbers).
DecodeStep kitty_key(int code, int modifier_parameter, const DecodeContext& context) {
    int bits = modifier_bits(modifier_parameter);
    bool shift = bits & shift_bit, alt = bits & alt_bit, ctrl = bits & ctrl_bit;
    if (code >= kitty_keypad_first &&
        code < kitty_keypad_first + static_cast<int>(kitty_keypad_words.size())) {
        return accept(kitty_keypad_words[code - kitty_keypad_first]);
    }
    switch (code) {
        case 27: return accept(alt ? 0x0100 : keys::escape);
        case 13: return accept(alt ? 0x1C00 : ctrl ? 0x1C0A : keys::enter);
        case 9: return accept(alt ? 0xA500 : ctrl ? 0x9400 : shift ? 0x0F00 : keys::tab);
        case 127: return accept(alt ? 0x0E00 : ctrl ? 0x0E7F : keys::backspace);
        default: break;
    }
    if (code >= 0x20 && code < 0x7F) {
        auto character = static_cast<unsigned char>(code);
        if (ctrl) {
            auto control = ctrl_key_for_ascii(character);
            return control ? accept(*control) : reject();
        }
        if (alt) return accept(alt_key_for_ascii(character));
        if (shift && character >= 'a' && character <= 'z') character -= 0x20;
        return accept(key_for_ascii(character));
    }
    if (code >= 0xA0 && code <= 0x10FFFF && !(code >= 57344 && code <= 63743)) {
        auto byte = byte_for_glyph(static_cast<char32_t>(code), context.set);
        if (byte) return accept(make_key(0, *byte));
    }
    return reject();  // function keys of the protocol that the PC keyboard lacks
}

// Precondition: ESC [ and the whole sequence up to its final byte have been read.
DecodeStep interpret_control_sequence(const ControlSequence& sequence,
                                      const DecodeContext& context) {
    if (sequence.private_or_intermediate) return reject();
    const int first = sequence.parameter(0, 1);
    const int modifiers = sequence.parameter(1, 1);
    switch (sequence.final) {
        case '~': {
            if (first == paste_start_number) return accept_paste(PasteMark::start);
            if (first == paste_end_number) return accept_paste(PasteMark::end);
            if (first == 27 && sequence.parameters.size() >= 3) {  // xterm modifyOtherKeys
                return kitty_key(sequence.parameter(2, 0), modifiers, context);
            }
            for (TildeKey key : tilde_keys) {
                if (key.number == first) return accept(special_key(key.key, modifiers));
            }
            return reject();
        }
        case 'u': {
            constexpr int release_event = 3;
            if (sequence.sub_parameter(1, 1, 1) == release_event) return reject();
            return kitty_key(first, modifiers, context);
        }
        case 'Z': return accept(0x0F00);    // back tab: Shift+Tab
        case 'a': return accept(keys::up);  // rxvt Shift+arrows
        case 'b': return accept(keys::down);
        case 'c': return accept(keys::right);
        case 'd': return accept(keys::left);
        default: break;
    }
    return letter_key(sequence.final, modifiers);
}

// Precondition: ESC [ [ has been read (the Linux console's F1..F5 follow).
DecodeStep after_linux_console_prefix(ByteInput& input, const DecodeContext& context) {
    if (input.at_end()) return unfinished(context);
    std::uint8_t final = input.next();
    if (final >= 'A' && final <= 'E') {
        return accept(special_key(static_cast<Special>(final - 'A'), 1));
    }
    return reject();
}

// Precondition: ESC [ has been read, and at least one byte follows.
DecodeStep after_control_sequence_introducer(ByteInput& input, const DecodeContext& context) {
    ControlSequence sequence;
    std::size_t parameter_bytes = 0;
    while (!input.at_end()) {
        std::uint8_t byte = input.peek();
        if (byte >= 0x30 && byte <= 0x3F) {
            input.next();
            add_parameter_byte(sequence, byte);
        } else if (byte >= 0x20 && byte <= 0x2F) {
            input.next();
            sequence.private_or_intermediate = true;
        } else if (byte >= 0x40 && byte <= 0x7E) {
            sequence.final = input.next();
            if (sequence.final == '[' && parameter_bytes == 0) {
                return after_linux_console_prefix(input, context);
            }
            return interpret_control_sequence(sequence, context);
        } else {
            // A control byte or a non-ASCII byte breaks the sequence off: what
            // was read is dropped, the byte itself is decoded afresh.
            return reject();
        }
        if (++parameter_bytes > max_parameter_bytes) return reject();
    }
    return unfinished(context);
}

// Precondition: ESC O has been read, and at least one byte follows.
DecodeStep after_single_shift_three(ByteInput& input, const DecodeContext& context) {
    // Some terminals put a modifier parameter between ESC O and the final.
    int modifiers = 1;
    while (!input.at_end() && input.peek() >= '0' && input.peek() <= '9') {
        modifiers = std::min(modifiers * 10 + (input.next() - '0'), max_parameter_value);
        if (input.position() > 6) return reject();
    }
    if (input.at_end()) return unfinished(context);
    std::uint8_t final = input.peek();
    if (final < 0x40 || final > 0x7E) return reject();
    input.next();
    for (KeypadKey key : ss3_keypad_keys) {
        if (key.final == final) return accept(key.word);
    }
    return letter_key(final, modifiers);
}

// ---------------------------------------------------------------------------
// Characters.

// Precondition: `lead`, a byte of 0x80 or above, has been read.
DecodeStep after_utf8_lead(ByteInput& input, std::uint8_t lead, const DecodeContext& context) {
    int length;
    char32_t code;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return reject();  // a stray continuation byte or no UTF-8 at all
    }
    for (int i = 1; i < length; ++i) {
        if (input.at_end()) return unfinished(context);
        std::uint8_t byte = input.peek();
        if ((byte & 0xC0) != 0x80) return reject();
        input.next();
        code = code << 6 | (byte & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return reject();
    auto byte = byte_for_glyph(code, context.set);
    if (!byte) return reject();  // the screen's character set has no such letter
    return accept(make_key(0, *byte));
}

// Precondition: ESC has been read.
DecodeStep after_escape(ByteInput& input, const DecodeContext& context) {
    if (input.at_end()) return context.more_may_come ? incomplete() : accept(keys::escape);
    std::uint8_t byte = input.peek();
    if (byte == '[' || byte == 'O') {
        input.next();
        if (input.at_end()) {
            return context.more_may_come ? incomplete() : accept(alt_key_for_ascii(byte));
        }
        return byte == '[' ? after_control_sequence_introducer(input, context)
                           : after_single_shift_three(input, context);
    }
    if (byte == escape_byte) return accept(keys::escape);  // the second ESC is a key of its own
    // Alt pressed with a key: the terminal sends ESC before the key's bytes.
    if (byte >= 0x20 && byte < 0x7F) {
        input.next();
        return accept(alt_key_for_ascii(byte));
    }
    switch (byte) {
        case 0x7F: input.next(); return accept(0x0E00);  // Alt+Backspace
        case 0x0D: input.next(); return accept(0x1C00);  // Alt+Enter
        case 0x09: input.next(); return accept(0xA500);  // Alt+Tab
        default: break;
    }
    if (byte >= 0x80) {
        // Alt with a letter of another alphabet: the letter, so it is not lost.
        return after_utf8_lead(input, input.next(), context);
    }
    return accept(keys::escape);  // the control byte after it is a key of its own
}

// Precondition: inside bracketed paste; nothing of this step has been read.
DecodeStep pasted_key(ByteInput& input, const DecodeContext& context) {
    static constexpr std::string_view paste_end = "\x1b[201~";
    std::uint8_t byte = input.next();
    if (byte == escape_byte) {
        ByteInput probe = input;
        std::size_t matched = 1;
        while (matched < paste_end.size() && !probe.at_end() &&
               probe.peek() == static_cast<std::uint8_t>(paste_end[matched])) {
            probe.next();
            ++matched;
        }
        if (matched == paste_end.size()) {
            input = probe;
            return accept_paste(PasteMark::end);
        }
        if (probe.at_end() && context.more_may_come) return incomplete();
        return reject();  // a pasted ESC is no key; what follows it is pasted text
    }
    if (byte == '\r') {
        if (input.at_end() && context.more_may_come) return incomplete();
        if (!input.at_end() && input.peek() == '\n') input.next();  // CR LF is one line end
        return accept(keys::enter);
    }
    if (byte == '\n') return accept(keys::enter);
    if (byte == '\t') return accept(keys::tab);
    if (byte < 0x20 || byte == 0x7F) return reject();
    if (byte < 0x80) return accept(key_for_ascii(byte));
    return after_utf8_lead(input, byte, context);
}

}  // namespace

DecodeStep decode_key(ByteInput& input, const DecodeContext& context) {
    if (context.in_paste) return pasted_key(input, context);
    std::uint8_t byte = input.next();
    if (byte == escape_byte) return after_escape(input, context);
    if (byte < 0x20 || byte == 0x7F) return accept(key_for_control(byte));
    if (byte < 0x80) return accept(key_for_ascii(byte));
    return after_utf8_lead(input, byte, context);
}

void TerminalDecoder::decode(std::vector<KeyWord>& out, bool quiet) {
    std::size_t used = 0;
    while (used < pending_.size()) {
        ByteInput input(std::string_view(pending_).substr(used));
        DecodeContext context{set_, in_paste_, !quiet};
        DecodeStep step = decode_key(input, context);
        if (step.status == DecodeStatus::incomplete) break;
        used += input.position() > 0 ? input.position() : 1;
        if (step.paste == PasteMark::start) in_paste_ = true;
        if (step.paste == PasteMark::end) in_paste_ = false;
        if (step.key) out.push_back(*step.key);
    }
    pending_.erase(0, used);
}

}  // namespace tarvo::machine
