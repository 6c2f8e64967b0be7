#pragma once
// The fields the inserting directives write, read from their arguments the
// same way by the directives and by text_width.

#include <string>
#include <string_view>

#include "player/directives/arguments.h"

namespace tarvo::player {

struct WindowRecord;
struct TaskRecord;

// Widest blank FILL writes, widest field of LAST and COR, widest number N writes.
inline constexpr int widest_fill = 77;
inline constexpr int widest_field = 127;

// The lesson's task of that name (case-insensitive), or none.
TaskRecord* find_task_named(std::string_view name);

struct FillField {
    int width = 0;
    bool blank = false;  // BLANK: move the cursor instead of writing
    char fill = '_';
};
// FILL [width] [#task] [character | BLANK], from the keyword on.
FillField read_fill_field(ArgumentScanner& args);

struct AnswerField {
    bool present = false;  // LAST: false until an answer is given
    int width = 0;
    std::string answer;
};
// LAST [width].
AnswerField read_last_field(ArgumentScanner& args);
// COR [width] [#task]. When `remember` is set the answer found becomes the
// one a later COR with a reference to no task uses.
AnswerField read_cor_field(ArgumentScanner& args, bool remember);

// The width N gives the current task's question number (0 when it has none).
int number_field_width();

}  // namespace tarvo::player
