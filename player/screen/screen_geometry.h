#pragma once
// The lesson screen's rows, named once: the bottom row for the key-help,
// prompt and scroll-help lines, the message line on the row above it, and
// the question window over everything above the bottom row.

#include "common/machine/video_memory.h"
#include "player/screen/windows.h"

namespace tarvo::player {

// Row 24.
inline constexpr int bottom_row = machine::screen_rows - 1;
// Row 23: the message line, and the lowest row the windows above the bottom
// line reach (the question window's lower frame, a T or D window at the bottom).
inline constexpr int message_row = bottom_row - 1;
// The question window: rows 0 to 23, and the 22 rows of text inside its frame.
inline constexpr int question_window_rows = bottom_row;
inline constexpr int question_text_rows = question_window_rows - 2;
// Column 79.
inline constexpr int rightmost_column = machine::screen_columns - 1;

// A line of the bottom row, without a frame: the key-help, prompt and
// scroll-help lines.
constexpr WindowDescription bottom_line_window(WindowKind kind) {
    return {.kind = kind,
            .frame = Frame::none,
            .top = bottom_row,
            .left = 0,
            .height = 1,
            .width = machine::screen_columns,
            .cursor = CursorStyle::not_placed};
}

}  // namespace tarvo::player
