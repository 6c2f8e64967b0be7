#pragma once
// The capture report: for each task line of the script, in order, its
// heading, its script text (full form) and its section of the lesson capture
// file. Both texts are DOS text as read (`\n` line ends).

#include <functional>
#include <string>
#include <string_view>

namespace tarvo::tools::qtally {

// The report in pieces, in order, as it is made from the lesson capture file
// read in pieces: a report is as long as that file, so neither is held whole.
using ReportSink = std::function<void(std::string_view)>;
// Appends the next piece of the lesson capture file's text; false at its end.
using CaptureSource = std::function<bool(std::string&)>;
void capture_report(std::string_view typed_script_path, std::string_view script,
                    const CaptureSource& lesson_capture, bool full_form, const ReportSink& write);

// The whole report as one text.
std::string capture_report(std::string_view typed_script_path, std::string_view script,
                           std::string_view lesson_capture, bool full_form);

// `\TARVO\CAPTURE` and the typed script path without its first six
// characters (`\TARVO`) and its last four (`.LSN`).
std::string lesson_capture_path_of(std::string_view typed_script_path);

}  // namespace tarvo::tools::qtally
