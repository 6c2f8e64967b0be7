#pragma once
// The two interactive viewers: an author window shown for reading until the
// student dismisses it, and the scroll mode of the question window.

#include <functional>
#include <string>

#include "player/screen/window_record.h"

namespace tarvo::player {

// Text that the layer which wrote it still keeps for the window (the
// directives' text for a hidden author window): it counts as something to
// show, and `write` puts it into the window once the window is shown.
struct KeptText {
    bool waiting = false;
    std::function<void(WindowRecord& window)> write;
};

// What the lesson decided about one showing of a window: the screen holds
// none of it, so the layer that does is asked before the window is shown.
struct PopupShowing {
    KeptText kept = {};
    // The D window stays at the row the D directive gave it, instead of
    // standing at the bottom of the screen.
    bool d_row_fixed = false;
    // The student may scroll the window (a help window's scrolling can be
    // turned off by the lesson).
    bool scrolls = true;
};

// Shows the window over the lesson (and writes its kept text into it), lets
// the student scroll it, and hides it again at Enter, line feed, Esc or
// Space. False when there is nothing to show.
bool popup_view(WindowRecord* window, const PopupShowing& showing = {});

// The scroll-help line's texts, either side of "[Esc]", as the edition
// shows them.
struct ScrollHelpText {
    std::string before_key;
    std::string after_key;
};

// Lets the student scroll the question window until Esc, then puts its
// cursor back in view. The scroll-help line is made with `help` the first
// time. False when there is no question window.
bool scroll_question_window(const ScrollHelpText& help);

}  // namespace tarvo::player
