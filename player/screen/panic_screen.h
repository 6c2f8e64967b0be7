#pragma once
// The panic window (kind 17): its fixed text, the message row, and showing
// a message in it until Esc.

namespace tarvo::player {

// Prepares the panic window with its fixed text and the out-of-memory
// suffix, makes it the display of panic(), and makes the panic screen the
// machine layer's failure reporter, so the server check and the pools
// report here too.
void prepare_panic_screen();

}  // namespace tarvo::player
