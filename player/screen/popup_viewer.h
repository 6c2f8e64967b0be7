#pragma once
// The two interactive viewers: an author window shown for reading until the
// student dismisses it, and the scroll mode of the question window.

#include "player/screen/window_record.h"

namespace tarvo::player {

// Shows the window over the lesson, lets the student scroll it, and hides it
// again at Enter, line feed, Esc or Space. False when there is nothing to show.
bool popup_view(WindowRecord* window);

// Lets the student scroll the question window until Esc, then puts its
// cursor back in view. False when there is no question window.
bool scroll_question_window();

}  // namespace tarvo::player
