#pragma once
// The classes file `\tarvo\transact\classes`, one line per class:
// `<class name>:<instructor>:<class code>`; the code runs to the line end and
// is what roll book field 4 refers to. Read by stureport and labreport.

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarvo::records {

// A classes file line is read with room for this many characters; a longer
// line is left out whole, in every reader.
inline constexpr std::size_t classes_line_room = 127;

struct ClassLine {
    std::string_view name;
    std::string_view instructor;
    std::string_view code;
};

// None for a line with fewer than three fields.
std::optional<ClassLine> read_class_line(std::string_view line);

}  // namespace tarvo::records
