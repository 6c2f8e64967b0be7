#pragma once
// The panic screen: the one place the player reports a failure the student
// cannot repair. Showing it does not end the player. This is the reporting
// side every layer calls; the window itself is drawn by the screen module
// (player/screen/panic_screen.h), which installs its display here.

#include <functional>
#include <string>
#include <string_view>

namespace tarvo::player {

inline constexpr std::string_view out_of_memory_suffix = ": Out of memory (RAM)";

// Shows `message` on the panic screen and waits for Esc. Without a panic
// window it still waits for Esc. A failure reported while the panic screen
// is being shown is not shown again.
void panic(std::string_view message);
// The message for a failed allocation: the bare code and the suffix ("TA2: Out of memory (RAM)").
std::string out_of_memory_message(std::string_view code);

// Shows one message and waits for Esc; installed by the screen module once
// the panic window is prepared. Until then a message is only counted and the
// player waits for Esc.
using PanicDisplay = void (*)(std::string_view message);
void set_panic_display(PanicDisplay display);

// For tests that check messages rather than the screen: while an observer is
// installed, panic() hands it the message instead of showing the panic
// screen and waiting for Esc. An empty function restores the screen.
using PanicObserver = std::function<void(std::string_view message)>;
void set_panic_observer(PanicObserver observer);

// Back to program start: no display, no observer, nothing shown.
void reset_panic_state();

// For tests and diagnostics: how many messages were shown, and the last one.
int panic_screens_shown();
const std::string& last_panic_message();

}  // namespace tarvo::player
