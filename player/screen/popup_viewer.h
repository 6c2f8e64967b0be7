#pragma once
// The two interactive viewers: an author window shown for reading until the
// student dismisses it, and the scroll mode of the question window.

#include <functional>

#include "player/screen/window_record.h"

namespace tarvo::player {

// Text that the layer which wrote it still keeps for the window (the
// directives' text for a hidden author window): it counts as something to
// show, and `write` puts it into the window once the window is shown.
struct KeptText {
    bool waiting = false;
    std::function<void(WindowRecord& window)> write;
};

// Shows the window over the lesson (and writes its kept text into it), lets
// the student scroll it, and hides it again at Enter, line feed, Esc or
// Space. False when there is nothing to show.
bool popup_view(WindowRecord* window, const KeptText& kept = {});

// Lets the student scroll the question window until Esc, then puts its
// cursor back in view. False when there is no question window.
bool scroll_question_window();

}  // namespace tarvo::player
