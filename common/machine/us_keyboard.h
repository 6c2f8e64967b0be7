#pragma once
// The key words a US keyboard gives the BIOS for characters: the scan code of
// the key that types the character, with the character (or, with Alt, none).

#include <optional>

#include "common/machine/keyboard.h"

namespace tarvo::machine {

// A printable ASCII character (0x20..0x7E) with the scan code of its key; any
// other byte gets scan code 0.
KeyWord key_for_ascii(unsigned char character);

// A control byte as the terminal sends it (0x00..0x1F, 0x7F): Enter, Tab,
// Backspace, Esc, or Ctrl with the key of a letter or of @ [ \ ] ^ _.
KeyWord key_for_control(unsigned char control);

// Alt with the key of a printable character: the scan code alone (the top row
// of digits, - and = have scan codes of their own with Alt, 78..83).
KeyWord alt_key_for_ascii(unsigned char character);

// Ctrl with the key of a printable character: its control character when the
// key has one (letters and @ [ \ ] ^ _), none otherwise.
std::optional<KeyWord> ctrl_key_for_ascii(unsigned char character);

}  // namespace tarvo::machine
