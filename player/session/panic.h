#pragma once
// The panic screen: the one place the player reports a failure the student
// cannot repair. Showing it does not end the player.

#include <string>
#include <string_view>

namespace tarvo::player {

inline constexpr std::string_view out_of_memory_suffix = ": Out of memory (RAM)";

// Prepares the panic window with its fixed text and the out-of-memory suffix.
void prepare_panic_screen();
// Shows `message` on the panic screen and waits for Esc.
void panic(std::string_view message);
// The message for a failed allocation: the bare code and the suffix ("TA2: Out of memory (RAM)").
std::string out_of_memory_message(std::string_view code);

}  // namespace tarvo::player
