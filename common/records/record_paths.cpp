/*
 * Joins DOS paths and judges the names and lesson paths that go into them. The builders only
 * concatenate and check nothing, so text from a record file has to pass the matching predicate
 * first. The predicates look at characters and components alone, so a true answer does not mean
 * that the file exists.
 */
#include "common/records/record_paths.h"

#include "common/machine/dos_names.h"
#include "common/records/fields.h"

namespace tarvo::records {

namespace {

constexpr std::string_view temporary_extension = ".$$$";
constexpr std::string_view tarvo_prefix = "\\TARVO\\";
// The backslash after it is not counted, so the rest of a lesson path still starts with one.
constexpr std::size_t lesson_path_prefix_length = 6;  // `\TARVO`

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           machine::equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap round for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() &&
           starts_with_ignoring_case(text.substr(text.size() - suffix.size()), suffix);
}

bool is_path_separator(char c) {
    return c == '\\' || c == '/';
}

// Takes an unsigned char: as signed values, bytes from 0x80 up would be negative and count as
// control characters.
bool is_unsafe_in_name(unsigned char c) {
    return c < 0x20 || c == 0x7F || is_path_separator(static_cast<char>(c)) || c == ':' ||
           c == '*' || c == '?';
}

}  // namespace

std::string path_in(std::string_view directory, std::string_view name) {
    std::string path(directory);
    path += '\\';
    path += name;
    return path;
}

std::string temporary_path(std::string_view path) {
    std::string temporary(path);
    temporary += temporary_extension;
    return temporary;
}

std::string make_lesson_path(std::string_view lesson_directory, std::string_view script_name) {
    return path_in(lesson_directory, script_name);
}

std::string lesson_capture_path(std::string_view lesson_path) {
    std::string path(capture_directory);
    // \TARVO\MATH\L1 becomes \tarvo\capture\MATH\L1. The six characters are cut off without being
    // compared, and a path no longer than that gives the bare capture directory.
    if (lesson_path.size() > lesson_path_prefix_length)
        path += lesson_path.substr(lesson_path_prefix_length);
    return path;
}

std::string lesson_script_path(std::string_view lesson_path) {
    std::string path(lesson_path);
    path += ".LSN";
    return path;
}

bool is_single_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (is_unsafe_in_name(static_cast<unsigned char>(c))) return false;
    }
    return !ends_with_ignoring_case(name, temporary_extension);
}

bool is_lesson_database_name(std::string_view class_directory) {
    static constexpr std::string_view record_directories[] = {"TRANSACT", "RECORDS", "CAPTURE"};
    bool first = true;
    std::size_t start = 0;
    while (start <= class_directory.size()) {
        std::size_t end = start;
        while (end < class_directory.size() && !is_path_separator(class_directory[end])) ++end;
        std::string_view component = class_directory.substr(start, end - start);
        if (component.find_first_not_of('.') == std::string_view::npos) return false;
        for (char c : component) {
            if (is_unsafe_in_name(static_cast<unsigned char>(c))) return false;
        }
        for (std::string_view records : record_directories) {
            // Only the first component is compared, and only as a whole: records\A is refused,
            // while MATH\RECORDS and RECORDS2 pass.
            if (first && component.size() == records.size() &&
                starts_with_ignoring_case(component, records)) {
                return false;
            }
        }
        first = false;
        start = end + 1;
    }
    return true;
}

bool is_lesson_path_under_tarvo(std::string_view lesson_path) {
    if (!starts_with_ignoring_case(lesson_path, tarvo_prefix)) return false;
    std::size_t start = 0;
    while (start <= lesson_path.size()) {
        std::size_t end = start;
        while (end < lesson_path.size() && !is_path_separator(lesson_path[end])) ++end;
        std::string_view component = lesson_path.substr(start, end - start);
        // Empty components have to pass here, since the leading backslash makes the first one
        // empty.
        if (component == "." || component == "..") return false;
        start = end + 1;
    }
    return true;
}

bool is_recordable_lesson_path(std::string_view lesson_path) {
    if (lesson_path.empty()) return false;
    for (char c : lesson_path) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, and so do path separators.
        if (byte < 0x20 || byte == 0x7F || c == field_separator) return false;
    }
    return true;
}

}  // namespace tarvo::records
