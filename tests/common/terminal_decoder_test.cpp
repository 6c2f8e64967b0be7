/*
 * Feeds TerminalDecoder the bytes a terminal sends and compares the key words that come out. Bytes
 * go in with feed and words are taken with decode, whose flag says whether the terminal has been
 * quiet for the Esc timeout; until then an unfinished sequence stays in the decoder. The tables
 * give one read per key, while other tests split sequences across reads, take bytes from libvterm,
 * or send random ones to see that nothing stays stuck.
 */
#include "common/host/terminal_decoder.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>
#include <vector>

#include "tests/harness/vterm_screen.h"

namespace tarvo::machine {
namespace {

using Words = std::vector<KeyWord>;

// Decodes `bytes` as one read; `quiet`: the terminal then stays silent for
// the Esc timeout.
Words decode(std::string_view bytes, bool quiet, CharacterSet set = CharacterSet::cp437) {
    // A new decoder for each call, so nothing unfinished carries over from one table row to the
    // next.
    TerminalDecoder decoder(set);
    decoder.feed(bytes);
    Words words;
    decoder.decode(words, false);
    // The second call adds to the same words: what was clear at once comes first, then what only
    // the silence could settle.
    if (quiet) decoder.decode(words, true);
    return words;
}

struct Case {
    // Names the key in a failure message; it takes no part in the decoding.
    const char* key;
    std::string bytes;
    // The expected words in order, each with the scan code in its high byte and the character in
    // its low one. 0x1E61 is scan code 1E with 'a'; F1, 0x3B00, has no character, and é, 0x0082,
    // has no scan code. An empty list means the bytes must give no key.
    Words words;
};

// What terminals send for the keys of the BIOS key table, and the words.
// clang-format off
const Case sequences[] = {
    {"Enter", "\r", {0x1C0D}},
    {"Backspace as DEL", "\x7f", {0x0E08}},
    {"Backspace as BS", "\x08", {0x0E08}},
    {"Tab", "\t", {0x0F09}},
    {"F1", "\x1bOP", {0x3B00}},
    {"F2", "\x1bOQ", {0x3C00}},
    {"F3", "\x1bOR", {0x3D00}},
    {"F4", "\x1bOS", {0x3E00}},
    {"F5", "\x1b[15~", {0x3F00}},
    {"F6", "\x1b[17~", {0x4000}},
    {"F7", "\x1b[18~", {0x4100}},
    {"F8", "\x1b[19~", {0x4200}},
    {"F9", "\x1b[20~", {0x4300}},
    {"F10", "\x1b[21~", {0x4400}},
    {"Alt+F1", "\x1b[1;3P", {0x6800}},
    {"Alt+F2", "\x1b[1;3Q", {0x6900}},
    {"Alt+F3", "\x1b[1;3R", {0x6A00}},
    {"Alt+F4", "\x1b[1;3S", {0x6B00}},
    {"Alt+F5", "\x1b[15;3~", {0x6C00}},
    {"Alt+F6", "\x1b[17;3~", {0x6D00}},
    {"Alt+F7", "\x1b[18;3~", {0x6E00}},
    {"Alt+F8", "\x1b[19;3~", {0x6F00}},
    {"Alt+F9", "\x1b[20;3~", {0x7000}},
    {"Alt+F10", "\x1b[21;3~", {0x7100}},
    {"Ctrl+Left", "\x1b[1;5D", {0x7300}},
    {"Ctrl+Right", "\x1b[1;5C", {0x7400}},
    {"Insert", "\x1b[2~", {0x5200}},
    {"Delete", "\x1b[3~", {0x5300}},
    {"Home CSI", "\x1b[H", {0x4700}},
    {"End CSI", "\x1b[F", {0x4F00}},
    {"Home SS3", "\x1bOH", {0x4700}},
    {"End SS3", "\x1bOF", {0x4F00}},
    {"Home VT220", "\x1b[1~", {0x4700}},
    {"End VT220", "\x1b[4~", {0x4F00}},
    {"PgUp", "\x1b[5~", {0x4900}},
    {"PgDn", "\x1b[6~", {0x5100}},
    {"Up", "\x1b[A", {0x4800}},
    {"Down", "\x1b[B", {0x5000}},
    {"Right", "\x1b[C", {0x4D00}},
    {"Left", "\x1b[D", {0x4B00}},
    {"Up SS3", "\x1bOA", {0x4800}},
    {"Down SS3", "\x1bOB", {0x5000}},
    {"Right SS3", "\x1bOC", {0x4D00}},
    {"Left SS3", "\x1bOD", {0x4B00}},
    // The keypad in application mode, digits as with NumLock on.
    {"keypad +", "\x1bOk", {0x4E2B}},
    {"keypad -", "\x1bOm", {0x4A2D}},
    {"keypad 0", "\x1bOp", {0x5230}},
    {"keypad 1", "\x1bOq", {0x4F31}},
    {"keypad 2", "\x1bOr", {0x5032}},
    {"keypad 3", "\x1bOs", {0x5133}},
    {"keypad 4", "\x1bOt", {0x4B34}},
    {"keypad 5", "\x1bOu", {0x4C35}},
    {"keypad 6", "\x1bOv", {0x4D36}},
    {"keypad 7", "\x1bOw", {0x4737}},
    {"keypad 8", "\x1bOx", {0x4838}},
    {"keypad 9", "\x1bOy", {0x4939}},
    {"keypad .", "\x1bOn", {0x532E}},
    {"keypad Enter", "\x1bOM", {0x1C0D}},
    {"keypad Enter as LF", "\n", {0x1C0D}},
    // The kitty keyboard protocol.
    {"kitty keypad +", "\x1b[57413u", {0x4E2B}},
    {"kitty keypad -", "\x1b[57412u", {0x4A2D}},
    {"kitty keypad 0", "\x1b[57399u", {0x5230}},
    {"kitty keypad 1", "\x1b[57400u", {0x4F31}},
    {"kitty keypad 9", "\x1b[57408u", {0x4939}},
    {"kitty keypad Enter", "\x1b[57414u", {0x1C0D}},
    {"kitty Esc", "\x1b[27u", {0x011B}},
    {"kitty Ctrl+C", "\x1b[99;5u", {0x2E03}},
    {"kitty Alt+a", "\x1b[97;3u", {0x1E00}},
    {"kitty key release is no key", "\x1b[97;3:3u", {}},
    // The Linux console's F1..F5.
    {"console F1", "\x1b[[A", {0x3B00}},
    {"console F5", "\x1b[[E", {0x3F00}},
    // Printable ASCII with the scan code of its US key.
    {"a", "a", {0x1E61}},
    {"A", "A", {0x1E41}},
    {"top-row 1", "1", {0x0231}},
    {"top-row 9", "9", {0x0A39}},
    {"top-row 0", "0", {0x0B30}},
    {"main +", "+", {0x0D2B}},
    {"main -", "-", {0x0C2D}},
    {"space", " ", {0x3920}},
    {"tilde", "~", {0x297E}},
    {"Ctrl+C", "\x03", {0x2E03}},
    {"Ctrl+A", "\x01", {0x1E01}},
    {"Ctrl+Z", "\x1a", {0x2C1A}},
    {"Alt+a", "\x1b" "a", {0x1E00}},
    {"Alt+1", "\x1b" "1", {0x7800}},
    {"Shift+Tab", "\x1b[Z", {0x0F00}},
    // UTF-8 becomes the byte of the screen's character set, scan code 0.
    {"e acute", "\xc3\xa9", {0x0082}},
    {"u diaeresis", "\xc3\xbc", {0x0081}},
    {"box corner", "\xe2\x95\x94", {0x00C9}},
    {"no euro sign in code page 437", "\xe2\x82\xac", {}},
    {"the smiley types nothing", "\xe2\x98\xba", {}},
    {"invalid byte", "\xff", {}},
    {"overlong slash", "\xc0\xaf", {}},
    {"broken character, then (", "\xc3(", {0x0A28}},
    // Unknown sequences are swallowed whole; the keys after them survive.
    {"unknown tilde key", "\x1b[99~a", {0x1E61}},
    {"device attributes reply", "\x1b[?1;2c" "b", {0x3062}},
    {"kitty left shift", "\x1b[57441u", {}},
    {"unknown final", "\x1b[1;5X", {}},
    {"sequence broken off by ESC", "\x1b[1\x1b[A", {0x4800}},
    {"keys in a row", "\x1bOP\x1b[21~a\r", {0x3B00, 0x4400, 0x1E61, 0x1C0D}},
    // Bracketed paste: the content is ordinary keys, line ends are Enter.
    {"paste", "\x1b[200~ab\r\nc\x1b[201~d", {0x1E61, 0x3062, 0x1C0D, 0x2E63, 0x2064}},
    {"pasted sequences are text", "\x1b[200~\x1b[A\x1b[201~", {0x1A5B, 0x1E41}},
    {"pasted control bytes are dropped", "\x1b[200~\x03x\x1b[201~", {0x2D78}},
};
// clang-format on

TEST(TerminalDecoderTest, EveryKnownSequenceGivesItsWordWithoutWaiting) {
    // No row is given the timeout, so a key that had to wait for silence would fail here. Typing
    // would otherwise lag behind by the length of the timeout.
    for (const Case& c : sequences) {
        EXPECT_EQ(decode(c.bytes, false), c.words) << c.key;
    }
}

TEST(TerminalDecoderTest, EscAloneNeedsTheQuietOfTheTimeout) {
    // Each of these could still be the start of something longer: ESC [ may become an arrow key
    // and ESC O may become F1. Only silence shows that nothing follows. What then makes a key by
    // itself is given as one, and a sequence or character broken off further on is dropped.
    const Case cases[] = {
        {"Esc", "\x1b", {0x011B}},
        {"Esc twice", "\x1b\x1b", {0x011B, 0x011B}},
        {"ESC [ alone is Alt+[", "\x1b[", {0x1A00}},
        {"ESC O alone is Alt+O", "\x1bO", {0x1800}},
        {"unfinished sequence is dropped", "\x1b[1;", {}},
        {"unfinished character is dropped", "\xe2\x95", {}},
    };
    for (const Case& c : cases) {
        Words before_timeout = decode(c.bytes, false);
        // Fewer words, not none, since the first of two Escs may be settled before the second.
        // Rows that expect no word pass by the second condition, as no count is below zero.
        EXPECT_TRUE(before_timeout.size() < c.words.size() || c.words.empty()) << c.key;
        EXPECT_EQ(decode(c.bytes, true), c.words) << c.key;
    }
}

TEST(TerminalDecoderTest, ASequenceSplitAcrossReadsIsOneKey) {
    TerminalDecoder decoder;
    Words words;
    // ESC [ 2 could still become Insert with a ~ or F10 with 1~, so the decoder must hold it and
    // give no word yet.
    decoder.feed("\x1b[2");
    decoder.decode(words, false);
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(decoder.has_unfinished());
    // This read ends one key and begins another: 1~ completes F10, and C3 is the first half of é,
    // which needs the next read.
    decoder.feed("1~\xc3");
    decoder.decode(words, false);
    decoder.feed("\xa9");
    decoder.decode(words, false);
    // Both keys arrive once and in order, though each was spread over two reads.
    EXPECT_EQ(words, (Words{0x4400, 0x0082}));
    // With the last character complete nothing may remain, or the host would go on waiting for a
    // timeout.
    EXPECT_FALSE(decoder.has_unfinished());
}

TEST(TerminalDecoderTest, CyrillicLettersBecomeBytesOfTheCyrillicFont) {
    // The low byte is the letter's place in the Cyrillic screen font, and the scan code is 0
    // because no US key types it.
    EXPECT_EQ(decode("\xd0\xb0", false, CharacterSet::cyrillic), Words{0x0098});  // а
    EXPECT_EQ(decode("\xd0\xaf", false, CharacterSet::cyrillic), Words{0x008D});  // Я
    EXPECT_EQ(decode("\xd1\x91", false, CharacterSet::cyrillic), Words{0x00E8});  // ё
    // Code page 437 has no а, so the key gives no word at all. Text files differ here: there such
    // a character becomes a question mark.
    EXPECT_EQ(decode("\xd0\xb0", false, CharacterSet::cp437), Words{});
}

// The bytes a real terminal emulator sends in the modes the host switches on.
TEST(TerminalDecoderTest, KeysAsLibvtermSendsThemInApplicationKeypadMode) {
    testing::VtermScreen terminal;
    // ESC = turns on the application keypad, which makes the keypad keys send sequences of their
    // own. It must come before the table, because the table asks this same terminal for its bytes
    // while it is being built. Without it the keypad 7 would send a plain 7, which decodes to the
    // scan code of the top row.
    terminal.feed("\x1b=");
    struct Key {
        const char* name;
        std::string bytes;
        KeyWord word;
    };
    const Key keys[] = {
        {"F1", terminal.key_bytes(VTERM_KEY_FUNCTION(1)), 0x3B00},
        {"F10", terminal.key_bytes(VTERM_KEY_FUNCTION(10)), 0x4400},
        {"Alt+F1", terminal.key_bytes(VTERM_KEY_FUNCTION(1), VTERM_MOD_ALT), 0x6800},
        {"Home", terminal.key_bytes(VTERM_KEY_HOME), 0x4700},
        {"Ctrl+Left", terminal.key_bytes(VTERM_KEY_LEFT, VTERM_MOD_CTRL), 0x7300},
        {"Insert", terminal.key_bytes(VTERM_KEY_INS), 0x5200},
        {"Delete", terminal.key_bytes(VTERM_KEY_DEL), 0x5300},
        {"PgDn", terminal.key_bytes(VTERM_KEY_PAGEDOWN), 0x5100},
        {"keypad +", terminal.key_bytes(VTERM_KEY_KP_PLUS), 0x4E2B},
        {"keypad -", terminal.key_bytes(VTERM_KEY_KP_MINUS), 0x4A2D},
        {"keypad 7", terminal.key_bytes(VTERM_KEY_KP_7), 0x4737},
        {"keypad Enter", terminal.key_bytes(VTERM_KEY_KP_ENTER), 0x1C0D},
        {"Enter", terminal.key_bytes(VTERM_KEY_ENTER), 0x1C0D},
        {"Backspace", terminal.key_bytes(VTERM_KEY_BACKSPACE), 0x0E08},
        {"Esc", terminal.key_bytes(VTERM_KEY_ESCAPE), 0x011B},
        {"e acute", terminal.character_bytes(U'é'), 0x0082},
        {"Ctrl+C", terminal.character_bytes(U'c', VTERM_MOD_CTRL), 0x2E03},
        {"Alt+x", terminal.character_bytes(U'x', VTERM_MOD_ALT), 0x2D00},
    };
    for (const Key& key : keys) {
        // The quiet is given to every key because Esc sends a lone ESC byte, which gives no word
        // without it.
        EXPECT_EQ(decode(key.bytes, true), Words{key.word}) << key.name;
    }
}

}  // namespace
}  // namespace tarvo::machine

namespace tarvo::machine {
namespace {

// Whatever a terminal (or a paste, or line noise) sends, the decoder takes
// every byte in the end and never yields the bytes of a sequence as keys.
TEST(TerminalDecoderTest, RandomBytesAreAllTakenAfterTheQuiet) {
    // The fixed seed repeats the same rounds on every run, so the round number in a failure is
    // enough to find its bytes again.
    std::mt19937 random(2026);
    // Bytes a terminal sends, weighted towards the starts of sequences.
    const std::string alphabet =
        "\x1b\x1b\x1b[[O;~0123456789ABCDHFPQRSkmpuM\r\n\x7f\x08 "
        "az\xc3\xa9\xd0\x90\xe2\x94\x80\xff\x80";
    for (int round = 0; round < 3000; ++round) {
        // The rounds alternate between the two character sets, since the same UTF-8 bytes may give
        // a word in one and none in the other.
        TerminalDecoder decoder(round % 2 ? CharacterSet::cyrillic : CharacterSet::cp437);
        std::string bytes;
        // From 0 to 39 bytes; an empty round must end with no words and nothing unfinished.
        int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
        std::vector<KeyWord> words;
        // Fed in random pieces, as reads deliver them.
        for (std::size_t at = 0; at < bytes.size();) {
            // Pieces of 1 to 7 bytes cut sequences and characters at arbitrary places. The last
            // piece may reach past the end, where substr shortens it and the loop stops.
            std::size_t piece = 1 + random() % 7;
            decoder.feed(std::string_view(bytes).substr(at, piece));
            decoder.decode(words, false);
            at += piece;
        }
        // One quiet call may settle only part of what is held, so it is repeated. The limit of 40
        // is more than the longest input of 39 bytes: one byte taken per call would be enough, and
        // a decoder that takes none fails the check below instead of looping forever.
        for (int quiet = 0; quiet < 40 && decoder.has_unfinished(); ++quiet)
            decoder.decode(words, true);
        EXPECT_FALSE(decoder.has_unfinished()) << "round " << round;
        // A word uses up at least one byte, so there can never be more words than bytes. More
        // would mean that some byte was used twice, for instance once in a sequence and again as a
        // key.
        EXPECT_LE(words.size(), bytes.size());
    }
}

}  // namespace
}  // namespace tarvo::machine
