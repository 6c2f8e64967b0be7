#pragma once
// The panic screen: the one place the player reports a failure the student
// cannot repair. Showing it does not end the player.

#include <functional>
#include <string>
#include <string_view>

namespace tarvo::player {

inline constexpr std::string_view out_of_memory_suffix = ": Out of memory (RAM)";

// Prepares the panic window (kind 17) with its fixed text and the
// out-of-memory suffix, and makes the panic screen the machine layer's
// failure reporter, so the server check and the pools report here too.
void prepare_panic_screen();
// Shows `message` on the panic screen and waits for Esc. Without a panic
// window it still waits for Esc. A failure reported while the panic screen
// is being shown is not shown again.
void panic(std::string_view message);
// The message for a failed allocation: the bare code and the suffix ("TA2: Out of memory (RAM)").
std::string out_of_memory_message(std::string_view code);

// For tests that check messages rather than the screen: while an observer is
// installed, panic() hands it the message instead of showing the panic
// screen and waiting for Esc. An empty function restores the screen.
using PanicObserver = std::function<void(std::string_view message)>;
void set_panic_observer(PanicObserver observer);

// For tests and diagnostics: how many messages were shown, and the last one.
int panic_screens_shown();
const std::string& last_panic_message();

}  // namespace tarvo::player
