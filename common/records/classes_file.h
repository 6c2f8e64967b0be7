#pragma once
// The classes file `\tarvo\transact\classes`, one line per class:
// `<class name>:<instructor>:<class code>`; the code runs to the line end and
// is what roll book field 4 refers to. Read by stureport only.

#include <optional>
#include <string_view>

namespace tarvo::records {

struct ClassLine {
    std::string_view name;
    std::string_view instructor;
    std::string_view code;
};

// None for a line with fewer than three fields.
std::optional<ClassLine> read_class_line(std::string_view line);

}  // namespace tarvo::records
