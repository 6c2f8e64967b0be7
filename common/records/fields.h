#pragma once
// The one field-splitting rule of every record file: fields are separated by
// a colon, separators before a field are skipped and a run of separators
// counts as one, so a field is never empty.

#include <optional>
#include <string_view>

namespace tarvo::records {

inline constexpr char field_separator = ':';

class FieldCursor {
public:
    explicit FieldCursor(std::string_view line, char separator = field_separator)
        : line_(line), separator_(separator) {}

    // The next field, or none when only separators (or nothing) are left.
    std::optional<std::string_view> next();
    // Everything after the separator that ended the last field, separators
    // included (an answer may hold colons); none when nothing is left.
    std::optional<std::string_view> rest();

private:
    std::string_view line_;
    std::size_t position_ = 0;
    char separator_;
};

}  // namespace tarvo::records
