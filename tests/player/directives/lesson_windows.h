#pragma once
// The directive writer at the start of a lesson, on an installed machine: the
// window system started, a fresh lesson's directive state, the question
// window shown at its lesson place and the directions window created hidden.

#include "lesson/pools.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/directive_state.h"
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
    player::start_lesson_directives();
    LessonWindows windows;
    windows.question = player::create_window({.kind = player::WindowKind::question_window,
                                              .frame = player::Frame::with_title,
                                              .title = "LESSON",
                                              .top = 0,
                                              .left = 0,
                                              .height = 24,
                                              .width = 80,
                                              .cursor = player::CursorStyle::underline});
    player::show_window(windows.question);
    windows.directions = player::create_window({.kind = player::WindowKind::directions_window,
                                                .frame = player::Frame::with_title,
                                                .title = "Directions",
                                                .top = 1,
                                                .left = 1,
                                                .height = 22,
                                                .width = 78,
                                                .cursor = player::CursorStyle::not_placed});
    return windows;
}

}  // namespace tarvo::testing
