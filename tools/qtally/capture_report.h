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

// The same report from the lesson capture file's bytes in pieces, as
// CanonicalDosText gives them: its response lines go to `write_dos` as they
// stand (DOS text, CR LF), the rest of the report to `write` (`\n` line ends).
// The DOS text written as it was read costs no conversion either way.
void capture_report_from_dos_text(std::string_view typed_script_path, std::string_view script,
                                  const CaptureSource& dos_pieces, bool full_form,
                                  const ReportSink& write, const ReportSink& write_dos);

// DOS text bytes in pieces made canonical: every LF follows a CR (an LF
// without one gets it) and the text ends at a Ctrl-Z. Read as DOS text, it
// is the text the bytes are; written back, it is what writing that text as
// DOS text gives.
class CanonicalDosText {
public:
    // Appends the next bytes, canonical, to `text`; false once the text has ended.
    bool add(std::string_view bytes, std::string& text);

private:
    bool last_was_cr_ = false;
    bool ended_ = false;
};

// The whole report as one text.
std::string capture_report(std::string_view typed_script_path, std::string_view script,
                           std::string_view lesson_capture, bool full_form);

// `\TARVO\CAPTURE` and the typed script path without its first six
// characters (`\TARVO`) and its last four (`.LSN`).
std::string lesson_capture_path_of(std::string_view typed_script_path);

}  // namespace tarvo::tools::qtally
