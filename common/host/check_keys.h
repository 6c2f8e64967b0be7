#pragma once
// --check-keys: the key check a laboratory runs on its terminals. Declared
// for the player in host_machine.h (run_check_keys); the parts here are
// shared with its tests.

#include <string>

#include "common/machine/keyboard.h"

namespace tarvo::machine {

// The line shown for a key: its word in four upper-case hexadecimal digits,
// then the key's name or the screen byte it types ("3B00  F1", "1E61  a").
std::string check_keys_line(KeyWord key);

// Shows the title and the line of every key read until Esc comes twice in a
// row, on whatever machine is installed.
void show_key_words();

}  // namespace tarvo::machine
