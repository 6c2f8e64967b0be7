#pragma once
// The answer line editor: the student types one answer where the question
// left the cursor, with the editing keys, the task keys that run_task acts
// on, the keys that show other windows, the lesson's time limit and accent
// composition.

#include <string>

#include "lesson/task_record.h"

namespace tarvo::player {

struct WindowRecord;

// How edit_answer ended: an answer typed, Enter on a blank field, or one of
// the task keys and events run_task acts on.
enum class AnswerEnd { typed, quit, pass_on, pass_back, give_up, empty, time_expired };

// The rightmost column an answer reaches: where a right-to-left answer ends
// unless CUR placed the cursor, and the farthest a field limit goes.
inline constexpr int rightmost_answer_column = 77;

// Where the answer is typed, as run_task worked it out.
struct AnswerField {
    TaskOptions options{};  // only LTOR is read
    int limit = rightmost_answer_column;
    // CUR placed the cursor in this task.
    bool cursor_placed = false;
};

// Takes one answer into `answer` (emptied first; at most 127 characters) in
// `window` at its cursor, in `field`. The answer is left as typed, not
// trimmed.
AnswerEnd edit_answer(WindowRecord* window, std::string& answer, const AnswerField& field);

// The exit question ("Really exit?") over `window`: true when the student
// confirms (or the keyboard is gone for good).
bool confirm_exit(WindowRecord* window);

// The lesson's time-out shown as the editor shows it (message and prompt
// line until the student answers); for other loops that take keys.
void show_lesson_time_out();

// The column where the answer in `window` starts (left to right) or ends
// (right to left): the window's cursor, but column 77 for a right-to-left
// answer unless CUR placed the cursor.
int answer_anchor_col(const WindowRecord* window, TaskOptions options, bool cursor_placed);

// Insert mode lasts for the whole run (initially on); the Russian edition's
// Cyrillic layer too (initially off).
bool insert_mode();
void set_insert_mode(bool on);
bool cyrillic_layer();
void set_cyrillic_layer(bool on);

// The Russian edition's layer applied to one key word: a key below scan code
// 0x3C whose character is in the Latin table becomes the Cyrillic byte.
std::uint16_t cyrillic_key(std::uint16_t key);

}  // namespace tarvo::player
