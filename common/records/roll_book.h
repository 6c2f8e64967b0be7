#pragma once
// The roll book `\tarvo\transact\roll`, one line per student:
// `<id>:<name>:<class directory>:<class code>[:<flag>...]`. Maintained by
// hand; read by the player's sign-in, recupdate, stureport and labreport.

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarvo::records {

// A roll book line holds at most this many characters; a longer line is not
// a roll book line, and no part of it is taken for one, in every reader.
inline constexpr std::size_t roll_book_line_room = 79;

// One roll book line; the views point into the line read.
struct RollBookLine {
    std::string_view id;
    std::string_view name;
    std::string_view class_directory;
    // Field 4 up to the next colon (stureport's class code).
    std::optional<std::string_view> class_code;
    // Everything after field 3 (recupdate only needs it to be there).
    std::optional<std::string_view> after_class_directory;
    // A field from field 4 on begins with `LOG`: answer capture is on.
    bool capture_answers = false;
};

// None for a line with fewer than three fields.
std::optional<RollBookLine> read_roll_book_line(std::string_view line);

}  // namespace tarvo::records
