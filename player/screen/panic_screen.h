#pragma once
// The panic window (kind 17): its fixed text, the message row, and showing
// a message in it until Esc.

#include "player/screen/text_writer.h"

namespace tarvo::player {

// Prepares the panic window with its fixed text and the out-of-memory
// suffix, makes it the display of panic(), and makes the panic screen the
// machine layer's failure reporter, so the server check and the pools
// report here too. The fixed text's parts with the emphasis mark are
// written by `write_marked` (the player hands in its lesson markup writer),
// now and never later.
void prepare_panic_screen(const MarkedTextWriter& write_marked = write_marked_text);

}  // namespace tarvo::player
