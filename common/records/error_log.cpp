/*
 * Builds the time line and the file headings of the error log as strings, newlines included;
 * nothing here opens or writes the log.
 */
#include "common/records/error_log.h"

#include "common/records/clock_text.h"

namespace tarvo::records {

std::string format_generated_on(std::int64_t time) {
    return "Generated on:  " + clock_text(time) + "\n";
}

std::string format_error_file_heading(std::string_view file_name, std::string_view student_id) {
    std::string text = "\nFile: ";
    text += file_name;
    text += " - Student: ";
    text += student_id;
    text += '\n';
    return text;
}

}  // namespace tarvo::records
