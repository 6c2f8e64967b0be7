#pragma once
// Named cursor positions of the lesson's windows (the M directive), used by
// SIZE, CUR, TOP and CE. Marks live in pool 37 for one lesson.

#include <string_view>

#include "lesson/pools.h"

namespace tarvo::player {

struct WindowRecord;

inline constexpr Pool position_mark_pool = Pool::position_marks;

struct MarkPosition {
    int row = 0;
    int col = 0;
};

// The mark of that name (case-insensitive) for the window, or the window's
// cursor when there is none: a lookup never fails.
MarkPosition find_mark(const WindowRecord* window, std::string_view name);

// Records the window's cursor under `name` (updating a mark of the same
// name): true, or false after the panic screen (MA1 record, MA2 name).
bool record_mark(const WindowRecord* window, std::string_view name);

// Releases pool 37 and forgets every mark (the lesson's end).
void release_position_marks();

}  // namespace tarvo::player
