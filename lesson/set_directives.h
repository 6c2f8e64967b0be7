#pragma once
// SET as the lesson language reads it: the setting a SET names and the value
// token it gives, and the SET directives a task's lines hold.

#include <optional>
#include <string>
#include <vector>

#include "lesson/directive_arguments.h"
#include "lesson/setting_table.h"
#include "lesson/task_record.h"

namespace tarvo::player {

struct SettingAssignment {
    SettingName name;
    std::string value;  // the token set_setting_value reads
};

// SET's setting form, the scan restarted at the keyword: the first argument
// names the setting (a token that begins with its name), the next is its
// value. None when the first argument names no setting (TIME, a
// function-key list, anything else).
std::optional<SettingAssignment> read_setting_assignment(ArgumentScanner& args);

// The setting forms of the SET directives in `lines`, in the order the
// player's text writer meets them: a `\` hides the next character, a
// directive the table knows runs to its `>`, and an unknown `<` is text.
std::vector<SettingAssignment> setting_assignments(const TextLine* lines);

}  // namespace tarvo::player
