#pragma once
// The directive writer at the start of a lesson, on an installed machine: the
// window system started, a fresh lesson's directive state, the question
// window shown at its lesson place and the directions window created hidden.

#include "lesson/pools.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/directive_state.h"
#include "player/screen/screen_services.h"
#include "player/screen/window_record.h"
#include "player/screen/windows.h"

namespace tarvo::testing {

struct LessonWindows {
    player::WindowRecord* question = nullptr;
    player::WindowRecord* directions = nullptr;
};

inline LessonWindows open_lesson_windows() {
    player::pool_release_all();
    player::start_screen();
    player::reset_directive_state();
    player::reset_screen_services();
    player::install_directive_screen_services();
    player::start_lesson_directives();
    LessonWindows windows;
    windows.question = player::create_window(36, player::frame_with_title, "LESSON", 0, 0, 24, 80,
                                             player::cursor_underline, true);
    player::show_window(windows.question);
    windows.directions = player::create_window(23, player::frame_with_title, "Directions", 1, 1, 22,
                                               78, player::cursor_not_placed, true);
    return windows;
}

}  // namespace tarvo::testing
