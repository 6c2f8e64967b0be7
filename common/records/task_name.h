#pragma once
// The name the lesson loader gives the task of a script's task line: the text
// after `#` up to the first `<`, trimmed of white space. The player records
// captured responses under this name, so capupdate matches by it.

#include <optional>
#include <string_view>

namespace tarvo::records {

// The heading of a task line: the rest of the line after its `#`, exactly as
// written (leading white space before the `#` is allowed); none when the line
// is not a task line.
std::optional<std::string_view> task_line_heading(std::string_view script_line);
// The loader's name of the task line `script_line`; none when it is not one.
std::optional<std::string_view> task_line_name(std::string_view script_line);

}  // namespace tarvo::records
