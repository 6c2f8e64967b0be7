#pragma once
// The line operations shared by the lesson script loader and the taskbase
// loader: directions, text and question lines, answers and feedback. Each
// reports its own out-of-memory message on the panic screen.

#include <string>
#include <string_view>

#include "lesson/pools.h"
#include "lesson/task_record.h"

namespace tarvo::player {

enum class TextLineKind { directions, text, question };

// A NUL-terminated copy of `text` in `pool`, or nullptr.
char* copy_text(int pool, std::string_view text);
inline char* copy_text(Pool pool, std::string_view text) {
    return copy_text(pool_number(pool), text);
}

// Appends a line to the task's directions, texts or questions: true, or false
// after a panic screen.
bool add_text_line(TaskRecord& task, TextLineKind kind, std::string_view text);

// Appends a `+` (right) or `-` (wrong) line, given its text after the kind
// character: the new answer, or nullptr after a panic screen.
AnswerEntry* add_answer_line(TaskRecord& task, std::string_view text, bool right);

// Appends an `&` line to the answer's feedback: true, or false after a panic screen.
bool add_feedback_line(AnswerEntry& answer, std::string_view text);

// An answer line's text cut at its separator: the pattern (with the
// backslash before the separator removed) and the first feedback line
// (empty when there is none).
struct AnswerText {
    std::string pattern;
    std::string_view feedback;
};
AnswerText split_answer_text(std::string_view text);

// Acts on one trimmed body line of kind `!`, `/`, `?`, `+`, `-` or `&` for
// `task`; `recent_answer` is the answer `&` lines belong to (an `&` line with
// none is ignored). Other kinds are skipped. True, or false after a panic screen.
bool add_body_line(TaskRecord& task, AnswerEntry*& recent_answer, std::string_view line);

}  // namespace tarvo::player
