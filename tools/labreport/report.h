#pragma once
// labreport's three forms of one report: plain text for the terminal, CSV
// tables for a spreadsheet, and one self-contained HTML page. Texts of the
// laboratory are in the edition's character set and are written as UTF-8.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/machine/charset.h"
#include "tools/labreport/analysis.h"
#include "tools/labreport/recordings.h"

namespace tarvo::tools::labreport {

struct Report {
    std::vector<LessonAnalysis> lessons;
    std::vector<RejudgeChange> changes;
    bool rejudged_against_old_script = false;
    std::vector<ClassView> classes;
    std::vector<std::string> warnings;
    std::int64_t made_at = 0;  // calendar seconds
    std::string laboratory;    // the directory the report was made from
    // The page's links to the spoken answers (recordings.h).
    std::vector<RecordingLink> recordings;
};

// Screen bytes of the edition's set as UTF-8; control characters as blanks.
std::string to_utf8(std::string_view bytes, machine::CharacterSet set);

// "66.7" for 2 of 3; "-" when there is nothing to divide by.
std::string share_text(int part, int whole);

// An answer as a wrong-answer pattern that fits exactly that answer: the
// pattern language's special characters taken literally.
std::string candidate_pattern(std::string_view answer);

std::string text_report(const Report& report, machine::CharacterSet set);

// File name -> CSV text (RFC 4180: CR LF line ends, fields quoted where
// needed), one table per file.
std::map<std::string, std::string> csv_tables(const Report& report, machine::CharacterSet set);

std::string html_report(const Report& report, machine::CharacterSet set);
// UTF-8 text with HTML's special characters escaped.
std::string escape_html(std::string_view utf8);

}  // namespace tarvo::tools::labreport
