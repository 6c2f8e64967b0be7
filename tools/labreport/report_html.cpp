// The HTML form of labreport: one self-contained page (inline style, inline
// SVG charts and a small inline script that sorts tables), nothing fetched.
#include <cstdio>
#include <sstream>

#include "tools/labreport/report.h"

namespace tarvo::tools::labreport {

namespace {

std::string escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

constexpr const char* page_head = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>TARVO laboratory report</title>
<style>
body{font-family:system-ui,sans-serif;margin:1.5em;color:#111;max-width:70em}
h1{font-size:1.5em}h2{font-size:1.2em;border-bottom:1px solid #999;margin-top:2em}
h3{font-size:1em;margin-bottom:.3em}
table{border-collapse:collapse;margin:.5em 0 1em}
th,td{border:1px solid #bbb;padding:.2em .5em;text-align:left;vertical-align:top}
td.n,th.n{text-align:right}
th{background:#e8eef7;cursor:pointer;user-select:none}
th[aria-sort=ascending]::after{content:" \25B2"}th[aria-sort=descending]::after{content:" \25BC"}
.bar{fill:#2b6cb0}.pass{stroke:#c53030;stroke-width:2;stroke-dasharray:4 3}
svg text{font-size:11px;fill:#111}
.note{color:#444;font-size:.9em}.missing{color:#c53030}
@media print{th{cursor:auto;background:none}body{margin:0;max-width:none}h2{page-break-before:auto}
table,svg{page-break-inside:avoid}}
</style></head><body>
<h1>TARVO laboratory report</h1>
<p class="note">Right %: responses judged right. First try %: students never judged wrong on the task
(for a task run once, those right at the first try). Click a column heading to sort.</p>
)";

constexpr const char* page_tail = R"(<script>
document.querySelectorAll('table.sortable').forEach(function(table){
  table.querySelectorAll('th').forEach(function(th,column){
    th.addEventListener('click',function(){
      var ascending=th.getAttribute('aria-sort')!=='ascending';
      table.querySelectorAll('th').forEach(function(other){other.removeAttribute('aria-sort');});
      th.setAttribute('aria-sort',ascending?'ascending':'descending');
      var body=table.tBodies[0],rows=Array.prototype.slice.call(body.rows);
      function key(row){var text=row.cells[column].textContent.trim(),number=parseFloat(text);
        return isNaN(number)?text:number;}
      rows.sort(function(a,b){var x=key(a),y=key(b);
        var order=(typeof x===typeof y)?(x<y?-1:x>y?1:0):(typeof x==='number'?-1:1);
        return ascending?order:-order;});
      rows.forEach(function(row){body.appendChild(row);});
    });
  });
});
</script>
</body></html>
)";

class Page {
public:
    explicit Page(machine::CharacterSet set) : set_(set) { out_ << page_head; }
    std::string text(std::string_view bytes) const { return escaped(to_utf8(bytes, set_)); }
    std::ostringstream& out() { return out_; }
    std::string finish() {
        out_ << page_tail;
        return out_.str();
    }

    void table_start(std::initializer_list<std::pair<const char*, bool>> columns) {
        out_ << "<table class=\"sortable\"><thead><tr>";
        for (const auto& [name, numeric] : columns)
            out_ << "<th" << (numeric ? " class=\"n\"" : "") << ">" << name << "</th>";
        out_ << "</tr></thead><tbody>\n";
    }
    void table_end() { out_ << "</tbody></table>\n"; }
    void cell(const std::string& html, bool numeric = false) {
        out_ << "<td" << (numeric ? " class=\"n\"" : "") << ">" << html << "</td>";
    }

private:
    machine::CharacterSet set_;
    std::ostringstream out_;
};

// A bar chart of values 0 to 100, one bar per label, with an optional
// dashed line at `mark`.
void bar_chart(Page& page, const char* title,
               const std::vector<std::pair<std::string, double>>& bars, double maximum, int mark) {
    const int bar_width = 34, gap = 8, height = 120, left = 36, bottom = 40;
    int width = left + static_cast<int>(bars.size()) * (bar_width + gap) + gap;
    auto& out = page.out();
    out << "<svg role=\"img\" aria-label=\"" << title << "\" width=\"" << width << "\" height=\""
        << height + bottom + 10 << "\" viewBox=\"0 0 " << width << " " << height + bottom + 10
        << "\"><title>" << title << "</title>";
    out << "<line x1=\"" << left << "\" y1=\"10\" x2=\"" << left << "\" y2=\"" << height + 10
        << "\" stroke=\"#555\"/><text x=\"2\" y=\"16\">" << maximum << "</text><text x=\"2\" y=\""
        << height + 10 << "\">0</text>";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        double value = maximum > 0 ? bars[i].second / maximum : 0;
        int bar_height = static_cast<int>(value * height + 0.5);
        int x = left + gap + static_cast<int>(i) * (bar_width + gap);
        char number[16];
        std::snprintf(number, sizeof number, "%g", bars[i].second);
        out << "<rect class=\"bar\" x=\"" << x << "\" y=\"" << height + 10 - bar_height
            << "\" width=\"" << bar_width << "\" height=\"" << bar_height << "\"><title>"
            << bars[i].first << ": " << number << "</title></rect>";
        out << "<text x=\"" << x << "\" y=\"" << height + 24 << "\">" << bars[i].first << "</text>";
    }
    if (mark >= 0 && maximum > 0) {
        int y = height + 10 - static_cast<int>(mark / maximum * height + 0.5);
        out << "<line class=\"pass\" x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << width
            << "\" y2=\"" << y << "\"/>";
    }
    out << "</svg>\n";
}

void lesson_section(Page& page, const LessonAnalysis& lesson) {
    auto& out = page.out();
    out << "<h2>Lesson " << page.text(lesson.path) << "</h2>\n";
    if (!lesson.script_found) out << "<p class=\"missing\">Script not found.</p>\n";
    out << "<p>Pass mark " << lesson.pass_mark
        << "%. Students with a score: " << lesson.students_scored
        << ", passed: " << lesson.students_passed << " ("
        << share_text(lesson.students_passed, lesson.students_scored) << "%).</p>\n";
    if (lesson.students_scored > 0) {
        std::vector<std::pair<std::string, double>> bands;
        int most = 0;
        for (int band = 0; band < score_band_count; ++band) {
            int count = lesson.score_bands[static_cast<std::size_t>(band)];
            most = std::max(most, count);
            bands.emplace_back(std::to_string(band * 10) + "%", count);
        }
        out << "<h3>Best scores of the students</h3>\n";
        bar_chart(page, "Students per score band", bands, most, -1);
    }
    if (lesson.tasks.empty()) {
        out << "<p>No captured answers.</p>\n";
        return;
    }
    std::vector<std::pair<std::string, double>> facility;
    for (const TaskAnalysis& task : lesson.tasks) {
        double right = task.responses ? 100.0 * task.right_responses / task.responses : 0;
        facility.emplace_back(page.text(task.name), static_cast<int>(right * 10 + 0.5) / 10.0);
    }
    out << "<h3>Right % per task</h3>\n";
    bar_chart(page, "Right responses per task, percent", facility, 100, lesson.pass_mark);

    page.table_start({{"Task", false},
                      {"Responses", true},
                      {"Students", true},
                      {"Right %", true},
                      {"First try %", true},
                      {"Most frequent wrong answers", false}});
    for (const TaskAnalysis& task : lesson.tasks) {
        out << "<tr>";
        page.cell(page.text(task.name) +
                  (task.in_script ? "" : " <span class=\"missing\">(not in the script)</span>"));
        page.cell(std::to_string(task.responses), true);
        page.cell(std::to_string(task.students), true);
        page.cell(share_text(task.right_responses, task.responses), true);
        page.cell(share_text(task.students_never_wrong, task.students), true);
        std::string wrong;
        for (const AnswerCount& answer : task.top_wrong)
            wrong += (wrong.empty() ? "" : "<br>") + page.text(answer.answer) + " &times;" +
                     std::to_string(answer.count);
        page.cell(wrong);
        out << "</tr>\n";
    }
    page.table_end();

    bool any_unmatched = false;
    for (const TaskAnalysis& task : lesson.tasks) any_unmatched |= !task.unmatched.empty();
    if (!any_unmatched) return;
    out << "<h3>Answers no pattern fits</h3>\n";
    page.table_start(
        {{"Task", false}, {"Answer", false}, {"Count", true}, {"Candidate pattern", false}});
    for (const TaskAnalysis& task : lesson.tasks) {
        for (const AnswerCount& answer : task.unmatched) {
            out << "<tr>";
            page.cell(page.text(task.name));
            page.cell(page.text(answer.answer));
            page.cell(std::to_string(answer.count), true);
            page.cell("<code>" + page.text(candidate_pattern(answer.answer)) + "</code>");
            out << "</tr>\n";
        }
    }
    page.table_end();
}

}  // namespace

std::string escape_html(std::string_view utf8) {
    return escaped(utf8);
}

std::string html_report(const Report& report, machine::CharacterSet set) {
    Page page(set);
    auto& out = page.out();
    for (const LessonAnalysis& lesson : report.lessons) lesson_section(page, lesson);

    out << "<h2>Re-judging</h2>\n<p>Captured answers judged again against the scripts as they are "
           "now"
        << (report.rejudged_against_old_script ? ", compared with the old script" : "")
        << ".</p>\n";
    if (report.changes.empty()) {
        out << "<p>No captured answer would be judged differently.</p>\n";
    } else {
        page.table_start({{"Lesson", false},
                          {"Task", false},
                          {"Answer", false},
                          {"Count", true},
                          {"Before", false},
                          {"After", false}});
        for (const RejudgeChange& change : report.changes) {
            out << "<tr>";
            page.cell(page.text(change.lesson));
            page.cell(page.text(change.task));
            page.cell(page.text(change.answer));
            page.cell(std::to_string(change.count), true);
            page.cell(page.text(change.before));
            page.cell(page.text(change.after));
            out << "</tr>\n";
        }
        page.table_end();
    }

    for (const ClassView& view : report.classes) {
        out << "<h2>Class " << page.text(view.name)
            << "</h2>\n<p>Instructor: " << page.text(view.instructor) << "</p>\n";
        if (view.students.empty()) {
            out << "<p>No students.</p>\n";
            continue;
        }
        out << "<table class=\"sortable\"><thead><tr><th>ID</th><th>Name</th>";
        for (const std::string& lesson : view.lessons)
            out << "<th class=\"n\">" << page.text(lesson) << "</th>";
        out << "</tr></thead><tbody>\n";
        for (const ClassRow& row : view.students) {
            out << "<tr>";
            page.cell(page.text(row.student_id));
            page.cell(page.text(row.student_name));
            for (const auto& best : row.best_percent)
                page.cell(best ? std::to_string(*best) : "<span class=\"missing\">not done</span>",
                          true);
            out << "</tr>\n";
        }
        page.table_end();
    }
    out << recordings_html(report.recordings, set);
    if (!report.warnings.empty()) {
        out << "<h2>Warnings</h2>\n<ul>\n";
        for (const std::string& warning : report.warnings)
            out << "<li>" << page.text(warning) << "</li>\n";
        out << "</ul>\n";
    }
    return page.finish();
}

}  // namespace tarvo::tools::labreport
