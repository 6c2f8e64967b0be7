#pragma once
// The lesson menu: the greeting lines, the help lines, the grid of the
// lesson list and the choice of an entry.

#include <string>

#include "player/base/session.h"
#include "player/menus/lesson_list.h"
#include "player/screen/windows.h"

namespace tarvo::player {

// Where the grid puts entry `index` in the menu window.
inline constexpr int grid_top_row = 9;
inline constexpr int grid_columns = 5;
inline constexpr int grid_column_width = 15;
inline constexpr int max_drawn_entries = 72;

// The two help lines below the menu window, which draw_menu_help fills.
inline constexpr WindowDescription menu_help_lines_window = {.kind = WindowKind::menu_help_lines,
                                                             .frame = Frame::none,
                                                             .top = 23,
                                                             .left = 0,
                                                             .height = 2,
                                                             .width = 80,
                                                             .cursor = CursorStyle::not_placed};

void draw_menu_header();
void draw_menu_help();
// The list of the session's menu directory.
void draw_lesson_list(const Session& session, const LessonList& list);

enum class MenuChoice {
    leave = -1,             // Esc
    directory_changed = 0,  // the directory or drive changed: scan again
    lesson_chosen = 1,      // `name` holds the lesson's name
};
MenuChoice choose_lesson(Session& session, const LessonList& list, std::string& name);

// The description line of an entry (row 5 of the menu window).
std::string describe_entry(const Session& session, const LessonEntry& entry);

// F2 on a display that has the colour menu: the one place the lesson menu
// calls the colour menu. It does nothing until the colour menu is built.
void open_colour_menu_from_lesson_menu();

}  // namespace tarvo::player
