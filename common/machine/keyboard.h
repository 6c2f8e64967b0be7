#pragma once
// The BIOS keyboard: one queue of key words, scan code in the high byte and
// character in the low byte.

#include <cstdint>
#include <deque>

namespace tarvo::machine {

using KeyWord = std::uint16_t;

constexpr KeyWord make_key(std::uint8_t scan, std::uint8_t character) {
    return static_cast<KeyWord>(scan << 8 | character);
}
constexpr std::uint8_t key_scan(KeyWord key) {
    return static_cast<std::uint8_t>(key >> 8);
}
constexpr std::uint8_t key_character(KeyWord key) {
    return static_cast<std::uint8_t>(key & 0xFF);
}

namespace keys {
inline constexpr KeyWord enter = 0x1C0D;
inline constexpr KeyWord escape = 0x011B;
inline constexpr KeyWord backspace = 0x0E08;
inline constexpr KeyWord tab = 0x0F09;
inline constexpr KeyWord space = 0x3920;
inline constexpr KeyWord f1 = 0x3B00;  // F1 .. F10 are 3B00 .. 4400
inline constexpr KeyWord f10 = 0x4400;
inline constexpr KeyWord alt_f1 = 0x6800;  // Alt+F1 .. Alt+F10 are 6800 .. 7100
inline constexpr KeyWord home = 0x4700;
inline constexpr KeyWord up = 0x4800;
inline constexpr KeyWord page_up = 0x4900;
inline constexpr KeyWord left = 0x4B00;
inline constexpr KeyWord right = 0x4D00;
inline constexpr KeyWord end = 0x4F00;
inline constexpr KeyWord down = 0x5000;
inline constexpr KeyWord page_down = 0x5100;
inline constexpr KeyWord insert = 0x5200;
inline constexpr KeyWord del = 0x5300;
inline constexpr KeyWord ctrl_left = 0x7300;
inline constexpr KeyWord ctrl_right = 0x7400;
inline constexpr KeyWord keypad_plus = 0x4E2B;
inline constexpr KeyWord keypad_minus = 0x4A2D;
constexpr KeyWord function_key(int n) {
    return static_cast<KeyWord>((0x3B + n - 1) << 8);
}
constexpr KeyWord alt_function_key(int n) {
    return static_cast<KeyWord>((0x68 + n - 1) << 8);
}
}  // namespace keys

class KeyQueue {
public:
    void push(KeyWord key) { words_.push_back(key); }
    bool empty() const { return words_.empty(); }
    std::size_t size() const { return words_.size(); }
    KeyWord front() const { return words_.front(); }
    KeyWord pop() {
        KeyWord key = words_.front();
        words_.pop_front();
        return key;
    }
    void clear() { words_.clear(); }

private:
    std::deque<KeyWord> words_;
};

// Interrupt 16h function 0: waits for a key and returns its word. The screen
// is brought up to date before waiting.
KeyWord bios_read_key();
// Interrupt 16h function 1: true when a key is waiting (without taking it).
bool bios_key_available();
// DOS function 07h: the character; for an extended key 0 first and the scan
// code at the next call.
int dos_read_char();
// Discards every waiting key (and a pending scan code of dos_read_char).
void keyboard_flush();

}  // namespace tarvo::machine
