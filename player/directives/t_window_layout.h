#pragma once
// The T-window layout: fits the T window to its text and the question
// window's text area around it. Run after a task's directions and text
// lines, after question lines and feedback that wrote into the T window,
// and by the window directives that wrote into or placed it.

namespace tarvo::player {

// Nothing happens when the T window does not exist.
void layout_t_window();

// Set by SIZE when it places the T window explicitly; cleared by its `low`
// and `high` forms and when a lesson ends.
bool t_window_placed();
void set_t_window_placed(bool placed);

}  // namespace tarvo::player
