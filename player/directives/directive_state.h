#pragma once
// The directive module's state, in one place: the output state of the
// directive writer, the window directives' flags and marks, the lesson
// settings, the centring state and the inputs other modules fill in.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lesson/setting_table.h"
#include "player/screen/window_record.h"

namespace tarvo::player {

struct TaskRecord;

// One text stored for a hidden author window; node and text live in the
// window's deferred-text pool.
struct DeferredText {
    const char* text = nullptr;
    std::size_t length = 0;
    DeferredText* next = nullptr;
};

struct DeferredList {
    DeferredText* first = nullptr;
    DeferredText* last = nullptr;
    bool empty() const { return first == nullptr; }
};

// A named cursor position of one window; records and names live in pool 37.
struct PositionMark {
    WindowKind kind{};
    const char* name = nullptr;  // lower case
    std::int16_t row = 0;
    std::int16_t col = 0;
    PositionMark* next = nullptr;
};

// One lesson setting: its value and whether it is relative to the computed width.
struct LessonSetting {
    std::int16_t value = 0;
    bool relative = false;
};

inline constexpr int function_key_count = 10;

struct OutputState {
    WindowRecord* current_window = nullptr;
    // The attribute toggles of one put_text call. UL/UN share one, RE/RV one.
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool blink = false;
    // Bit n stands for author window 23 + n.
    std::uint16_t typewriter_mask = 0;
    std::uint16_t deferred_mask = 0;
    std::array<DeferredList, author_window_count> deferred{};
    // Set while IM feeds a file through put_text.
    bool import_active = false;
    // Set by an inserting directive whose write failed: put_text then fails.
    bool directive_write_failed = false;
};

// The author windows themselves are found through the window manager by
// kind (author_windows.h), so no reference here can outlive its window.
struct WindowDirectiveState {
    bool delays_enabled = true;  // for the whole run
    bool t_window_placed = false;
    bool cursor_placed = false;
    bool d_window_fixed_row = false;
    PositionMark* first_mark = nullptr;
    PositionMark* last_mark = nullptr;
};

// ANS, LAST, FILL, TYP, COR, DIG, PASS, SOME (lesson_settings.h names them).
using LessonSettings = std::array<LessonSetting, lesson_setting_count>;

struct SettingsState {
    LessonSettings settings{};
    std::array<bool, function_key_count> fkey_enabled{};
    std::array<bool, function_key_count> fkey_scroll{};
    // Calendar seconds at which the lesson's time runs out; 0: no limit.
    std::int64_t deadline = 0;
};

struct CentringState {
    bool open = false;
    int saved_row = -1;
    int saved_col = -1;
};

// What the directives read from the session and the exercise engine; those
// modules fill it in through directive_context.h.
struct DirectiveContext {
    std::string student_name;
    TaskRecord* current_task = nullptr;
    std::optional<std::string> last_answer;
    // The lesson's drive and directory ("O:" and "\TARVO\C1"), for IM and GLUE.
    std::string lesson_drive;
    std::string lesson_directory;
    // The script of a lesson started alone ("" for one of the menu).
    std::string lone_script_path;
    // The answer COR wrote last: kept when a task reference names no task.
    std::string previous_correct_answer;
};

struct DirectiveState {
    OutputState output;
    WindowDirectiveState windows;
    SettingsState settings;
    CentringState centring;
    DirectiveContext context;
};

// One per run: the directive writer's output state lives as long as the
// screen it writes to, and lesson texts reach it from every module that puts
// text. Only the directive module's own files reach it: a directive handler
// is called through the directive table with its window and its argument
// scanner, and what it changes (the current window, the masks and kept
// texts of hidden windows, the settings, the marks) must still hold for the
// next text, written by whichever module comes next. The modules above go
// through the directives' functions (directive_lesson.h, lesson_settings.h,
// directive_context.h) and are handed what the directives decided as
// values, as the viewer and the answer editor are.
DirectiveState& directive_state();
// Back to the state of program start (for tests; pools are not touched).
void reset_directive_state();

// Convenience: the author-window bit of a window (0 for system windows and none).
std::uint16_t window_bit(const WindowRecord* window);

}  // namespace tarvo::player
