#pragma once
// The colour menu: the student changes the colours of the seven attributes
// for the rest of the run. On CGA it changes the attribute bytes (the caller
// redraws its screen afterwards so they show); on EGA/VGA the palette
// registers, so every window on the screen changes colour at once.

namespace tarvo::player {

// The lesson menu calls it on F2 for display types 1, 3 and 5 (it does
// nothing on other displays). F10 keeps the changes; F9 or Esc restores the
// colours of the time the menu was opened.
void colour_menu();

}  // namespace tarvo::player
