// add_completed_lesson and lesson_completed: the completed-lessons list.
#include "player/recorder/completed_lessons.h"

#include <cstring>

#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/base/ui_text.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/session_record.h"

namespace tarvo::player {

bool completed_path_listed(std::string_view lesson_path) {
    const RecorderState& state = recorder_state();
    // Runs from the newest entry back. The comparison is exact, so paths that differ in case count
    // as different lessons.
    for (int i = state.completed_count - 1; i >= 0; --i) {
        if (lesson_path == state.completed[static_cast<std::size_t>(i)]) return true;
    }
    return false;
}

CompletedAdd add_completed_path(std::string_view lesson_path) {
    RecorderState& state = recorder_state();
    // Tested before the limit, so a listed lesson is reported as already_listed even when the list
    // is full.
    if (completed_path_listed(lesson_path)) return CompletedAdd::already_listed;
    if (state.completed_count >= completed_lessons_limit) return CompletedAdd::list_full;
    auto* copy = static_cast<char*>(pool_alloc(completed_lessons_pool, lesson_path.size() + 1));
    if (!copy) return CompletedAdd::no_memory;
    std::memcpy(copy, lesson_path.data(), lesson_path.size());  // zero-filled: terminated
    // The count rises only once the copy exists, so a failed copy leaves no null place for
    // completed_path_listed to read.
    state.completed[static_cast<std::size_t>(state.completed_count++)] = copy;
    return CompletedAdd::added;
}

void add_completed_lesson(const LessonPath& lesson) {
    if (lesson.empty()) return;
    // A full list is passed over in silence, as is a repeated lesson; only a failed copy is
    // reported.
    if (add_completed_path(lesson.text()) == CompletedAdd::no_memory) {
        panic(out_of_memory_message(ui_text(UiText::lb1_completed_list)));
    }
}

bool lesson_completed(const LessonPath& lesson) {
    return !lesson.empty() && completed_path_listed(lesson.text());
}

}  // namespace tarvo::player
