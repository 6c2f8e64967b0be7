// The HTML form of labreport: one self-contained page (inline style, inline
// SVG charts and a small inline script that sorts tables), nothing fetched.
// Lessons are headed by their titles, tasks carry the start of their
// question, and the class view fits a 1280-pixel screen and an A4 landscape
// page. A task row and a student's cell are each drawn by one function, so
// what a later page adds to them (a recording, say) goes in one place.
#include <cstdio>
#include <ctime>
#include <sstream>

#include "tools/labreport/report.h"

namespace tarvo::tools::labreport {

namespace {

// Escape a text once only, since a second pass would turn the ampersands of the first into visible
// entities. The single quote is left as it is, so attribute values built from the result must
// stand in double quotes.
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

// The first `limit` characters of a UTF-8 text, cut at a character and
// marked with an ellipsis when cut.
std::string start_of(std::string_view utf8, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. Skipping them means that i stands
        // on a character's first byte whenever a cut is made.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        // True at the first character beyond the limit, so a text of exactly `limit` characters
        // comes back whole. With a limit of 18, a text of 19 characters gives 18 and the ellipsis.
        if (characters++ == limit) return std::string(utf8.substr(0, i)) + "\u2026";
    }
    return std::string(utf8);
}

// "66.7 %"; "–" when there is nothing to divide by.
std::string percent_html(int part, int whole) {
    // The result is finished HTML with an entity in it and must not be escaped again.
    if (whole <= 0) return "\u2013";
    return share_text(part, whole) + "&nbsp;%";
}

std::string band_label(int band) {
    int low = band * 10;
    // The last band is one wider than the others so that a full score has a place: with ten bands,
    // band 8 is 80 to 89 and band 9 is 90 to 100.
    int high = band == score_band_count - 1 ? 100 : low + 9;
    return std::to_string(low) + "\u2013" + std::to_string(high) + "&nbsp;%";
}

// A raw literal, so the backslashes of the arrow characters reach the browser untouched. The class
// names must agree with those the functions below write; widths of the class view, for example,
// hang on the "id" and "name" columns.
constexpr const char* page_style = R"(<style>
body{font-family:system-ui,sans-serif;margin:1.5em auto;padding:0 1em;color:#111;max-width:76em;
line-height:1.35}
h1{font-size:1.5em;margin-bottom:.2em}
h2{font-size:1.25em;border-bottom:1px solid #999;margin-top:2em;padding-bottom:.1em}
h3{font-size:1em;margin:1em 0 .3em}
.path{font-size:.7em;font-weight:normal;color:#555;margin-left:.6em;font-family:ui-monospace,monospace}
.made,.note{color:#444;font-size:.9em;margin-top:0}
nav ul{columns:2;padding-left:1.2em;margin:.3em 0}
table{border-collapse:collapse;margin:.5em 0 1em}
th,td{border:1px solid #bbb;padding:.2em .45em;text-align:left;vertical-align:top}
td.n,th.n{text-align:right;white-space:nowrap}
th{background:#e8eef7;cursor:pointer;user-select:none;font-weight:600}
th[aria-sort=ascending]::after{content:" \25B2"}th[aria-sort=descending]::after{content:" \25BC"}
td.question{color:#333;max-width:28em}
.answer{font-family:ui-monospace,monospace;background:#f3f3f3;padding:0 .25em;border-radius:3px}
.marker{font-size:.8em;font-weight:600;letter-spacing:.03em;color:#6b4a00;background:#fff2cc;
border:1px solid #d9b44a;border-radius:3px;padding:0 .3em;white-space:nowrap}
.count{color:#555;white-space:nowrap}
.charts{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}figure{margin:0}
.bar{fill:#2b6cb0}.pass{stroke:#c53030;stroke-width:2;stroke-dasharray:5 3}
svg text{font-size:11px;fill:#111}svg text.value{font-size:10px;fill:#1a365d}
svg text.passlabel{fill:#c53030;font-size:10px}
.missing{color:#c53030}
table.classview{width:100%;table-layout:fixed}
table.classview th,table.classview td{overflow-wrap:anywhere}
table.classview col.id{width:5.5em}table.classview col.name{width:11em}
table.classview th{white-space:normal;text-align:center;font-size:.9em}
table.classview td.n{text-align:center}
.notdone{color:#999;font-size:.85em}
dl.legend{display:grid;grid-template-columns:max-content 1fr;gap:.1em .8em;font-size:.9em;margin:.3em 0 1em}
dl.legend dt{font-weight:600}dl.legend dd{margin:0}
@page{size:A4 landscape;margin:12mm}
@media print{th{cursor:auto;background:none}body{margin:0;max-width:none;font-size:10pt}
h2{break-after:avoid}table,svg,dl.legend{break-inside:avoid}nav{display:none}}
</style>)";

// A heading's position in its table is used as the cell index, so every row needs a cell under
// each heading. Cells are compared as numbers where parseFloat finds one ("66.7 %" is 66.7) and
// otherwise as texts. Numbers come before texts when ascending, so "not done" and the dash sink to
// the end; descending turns the whole order round. Appending a row that is already in the body
// moves it.
constexpr const char* page_script = R"(<script>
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
)";

// Gathers the page in one stream, to which the section functions append in the order they are
// called. Laboratory bytes go in through text(), texts that are UTF-8 already through escaped(),
// and finished HTML as it is.
class Page {
public:
    explicit Page(machine::CharacterSet set) : set_(set) {}
    // A laboratory text (edition bytes) as HTML.
    std::string text(std::string_view bytes) const { return escaped(utf8(bytes)); }
    // Converted but not escaped, for callers that still have to cut the text: cutting after
    // escaping could split an entity.
    std::string utf8(std::string_view bytes) const { return to_utf8(bytes, set_); }
    std::ostringstream& out() { return out_; }

    // Opens the table up to the start of its body, so table_end() must follow the rows. The names
    // are written unescaped, and the bool marks a right-aligned numeric column.
    void table_start(std::initializer_list<std::pair<const char*, bool>> columns,
                     const char* extra_class = nullptr) {
        out_ << "<table class=\"sortable" << (extra_class ? " " : "")
             << (extra_class ? extra_class : "") << "\"><thead><tr>";
        for (const auto& [name, numeric] : columns)
            out_ << "<th" << (numeric ? " class=\"n\"" : "") << ">" << name << "</th>";
        out_ << "</tr></thead><tbody>\n";
    }
    void table_end() { out_ << "</tbody></table>\n"; }
    // Takes finished HTML; the caller escapes.
    void cell(const std::string& html, const char* css_class = nullptr) {
        out_ << "<td" << (css_class ? " class=\"" : "") << (css_class ? css_class : "")
             << (css_class ? "\"" : "") << ">" << html << "</td>";
    }
    void number_cell(const std::string& html) { cell(html, "n"); }

private:
    machine::CharacterSet set_;
    std::ostringstream out_;
};

// An answer as the student gave it, or a marker the player recorded for a
// response that is no typed text.
std::string answer_html(const Page& page, std::string_view answer) {
    if (is_marker(answer)) {
        std::string_view shown = answer;
        // Only the enclosing angle brackets are dropped, and only when something stands between
        // them, so the label cannot become empty here.
        if (shown.size() > 2 && shown.front() == '<' && shown.back() == '>')
            shown = shown.substr(1, shown.size() - 2);
        return "<span class=\"marker\" title=\"recorded by the player, not typed\">" +
               escaped(shown) + "</span>";
    }
    return "<span class=\"answer\">" + page.text(answer) + "</span>";
}

// Both texts go into the chart unescaped. value_text is kept apart from value so that a bar of
// height 0 can still say whether it means zero or nothing to divide by.
struct Bar {
    std::string label;  // HTML
    double value = 0;
    std::string value_text;  // HTML, written above the bar
};

// A bar chart of values 0 to `maximum`, each bar labelled below and its
// value written above it, with an optional labelled dashed line at `mark`.
void bar_chart(Page& page, const std::string& title, const std::vector<Bar>& bars, double maximum,
               int mark, int bar_width) {
    // The margins hold the axis numbers at the left, the value above a full-height bar at the top
    // and the bar labels at the bottom.
    const int gap = 8, height = 120, left = 34, top = 18, bottom = 34;
    const int label_room = 92;  // right of the bars, for the pass-mark line's label
    // Ten bars of width 52 give 34 + 10 * 60 + 8 + 92 = 734 pixels.
    int width = left + static_cast<int>(bars.size()) * (bar_width + gap) + gap + label_room;
    int total_height = top + height + bottom;
    auto& out = page.out();
    out << "<figure><svg role=\"img\" aria-label=\"" << title << "\" width=\"" << width
        << "\" height=\"" << total_height << "\" viewBox=\"0 0 " << width << " " << total_height
        << "\"><title>" << title << "</title>";
    char number[32];
    // %g drops needless decimals, so a maximum of 7.0 is labelled 7.
    std::snprintf(number, sizeof number, "%g", maximum);
    out << "<line x1=\"" << left << "\" y1=\"" << top << "\" x2=\"" << left << "\" y2=\""
        << top + height << "\" stroke=\"#555\"/><line x1=\"" << left << "\" y1=\"" << top + height
        << "\" x2=\"" << width - label_room << "\" y2=\"" << top + height
        << "\" stroke=\"#555\"/><text x=\"2\" y=\"" << top + 4 << "\">" << number
        << "</text><text x=\"2\" y=\"" << top + height << "\">0</text>";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // A maximum of 0 draws flat bars and avoids the division by zero.
        double share = maximum > 0 ? bars[i].value / maximum : 0;
        // Rounded to the nearest pixel: 3 of a maximum of 7 is 51.4 and gives a height of 51.
        int bar_height = static_cast<int>(share * height + 0.5);
        int x = left + gap + static_cast<int>(i) * (bar_width + gap);
        // SVG counts y downwards, so a bar is placed by its upper edge: a height of 51 starts at
        // 18 + 120 - 51 = 87.
        int y = top + height - bar_height;
        out << "<rect class=\"bar\" x=\"" << x << "\" y=\"" << y << "\" width=\"" << bar_width
            << "\" height=\"" << bar_height << "\"><title>" << bars[i].label << ": "
            << bars[i].value_text << "</title></rect>";
        out << "<text class=\"value\" text-anchor=\"middle\" x=\"" << x + bar_width / 2 << "\" y=\""
            << y - 3 << "\">" << bars[i].value_text << "</text>";
        out << "<text text-anchor=\"middle\" x=\"" << x + bar_width / 2 << "\" y=\""
            << top + height + 14 << "\">" << bars[i].label << "</text>";
    }
    // A negative mark means that no line is wanted. `maximum` is a double, so mark / maximum keeps
    // its fraction: a mark of 70 on a scale of 100 lies 84 pixels above the axis, at y = 54.
    if (mark >= 0 && maximum > 0) {
        int y = top + height - static_cast<int>(mark / maximum * height + 0.5);
        // The line runs 2 pixels past the axis and its label starts 2 pixels further on, inside
        // label_room, where no bar can cover it.
        out << "<line class=\"pass\" x1=\"" << left << "\" y1=\"" << y << "\" x2=\""
            << width - label_room + 2 << "\" y2=\"" << y << "\"/><text class=\"passlabel\" x=\""
            << width - label_room + 4 << "\" y=\"" << y + 3 << "\">pass mark " << mark
            << "&nbsp;%</text>";
    }
    out << "</svg><figcaption class=\"note\">" << title << "</figcaption></figure>\n";
}

std::string lesson_heading(const Page& page, const std::string& title, const std::string& path) {
    // The two texts differ in encoding: the title is UTF-8 and only needs escaping, the path is in
    // edition bytes and needs converting too. A lesson without a title is headed by its path
    // alone.
    if (title.empty()) return page.text(path);
    return escaped(title) + "<span class=\"path\">" + page.text(path) + "</span>";
}

// One row of a lesson's task table.
void task_row(Page& page, const TaskAnalysis& task) {
    auto& out = page.out();
    out << "<tr>";
    page.cell(page.text(task.name) +
              (task.in_script ? "" : " <span class=\"missing\">(not in the script)</span>"));
    // The cell shows the first 60 characters and the tooltip the whole question. The cut is made
    // on the UTF-8 text before escaping, so it splits neither a character nor an entity.
    out << "<td class=\"question\" title=\"" << page.text(task.question) << "\">"
        << escaped(start_of(page.utf8(task.question), 60)) << "</td>";
    page.number_cell(std::to_string(task.responses));
    page.number_cell(std::to_string(task.students));
    // The two percentages have different bases, responses here and students in the next cell. With
    // 3 of 4 responses right and 1 of 3 students never wrong, they read 75.0 and 33.3.
    page.number_cell(percent_html(task.right_responses, task.responses));
    page.number_cell(percent_html(task.students_never_wrong, task.students));
    // The break is put before each answer but the first, so a task without wrong answers gets an
    // empty cell and the row keeps its seven columns.
    std::string wrong;
    for (const AnswerCount& answer : task.top_wrong)
        wrong += (wrong.empty() ? "" : "<br>") + answer_html(page, answer.answer) +
                 " <span class=\"count\">&times;" + std::to_string(answer.count) + "</span>";
    page.cell(wrong);
    out << "</tr>\n";
}

void lesson_section(Page& page, const LessonAnalysis& lesson, std::size_t index) {
    auto& out = page.out();
    // The id is the target of the link that html_report writes into the page's navigation, so both
    // must be made from the same index.
    out << "<section id=\"lesson-" << index << "\"><h2>"
        << lesson_heading(page, lesson.title, lesson.path) << "</h2>\n";
    if (!lesson.script_found) out << "<p class=\"missing\">Script not found.</p>\n";
    out << "<p>Pass mark " << lesson.pass_mark
        << "&nbsp;%. Students with a score: " << lesson.students_scored
        << ", passed: " << lesson.students_passed << " ("
        << percent_html(lesson.students_passed, lesson.students_scored) << ").</p>\n";
    out << "<div class=\"charts\">";
    if (lesson.students_scored > 0) {
        std::vector<Bar> bands;
        // The tallest band sets the scale, so the chart fills its height however few students
        // there are.
        int most = 0;
        for (int band = 0; band < score_band_count; ++band) {
            int count = lesson.score_bands[static_cast<std::size_t>(band)];
            most = std::max(most, count);
            bands.push_back({band_label(band), static_cast<double>(count), std::to_string(count)});
        }
        // The scores run along the horizontal axis here and the vertical one counts students, so a
        // pass mark line would have no meaning; -1 leaves it out.
        bar_chart(page, "Students per band of best score", bands, most, -1, 52);
    }
    if (!lesson.tasks.empty()) {
        std::vector<Bar> facility;
        for (const TaskAnalysis& task : lesson.tasks) {
            // A task without responses gets a bar of height 0, labelled with the dash from
            // percent_html.
            double right = task.responses ? 100.0 * task.right_responses / task.responses : 0;
            // Rounded to tenths as the label is: 2 of 3 is 66.67 and becomes 66.7.
            facility.push_back({page.text(task.name), static_cast<int>(right * 10 + 0.5) / 10.0,
                                percent_html(task.right_responses, task.responses)});
        }
        // The scale is fixed at 100 so that the charts of different lessons can be compared and
        // the pass mark falls at its true height.
        bar_chart(page, "Responses judged right, per task", facility, 100, lesson.pass_mark, 40);
    }
    out << "</div>\n";
    // This early way out has to close the section itself, since the closing tag at the end is not
    // reached.
    if (lesson.tasks.empty()) {
        out << "<p>No captured answers.</p>\n</section>\n";
        return;
    }
    // The seven headings must stay in the order in which task_row writes its cells.
    page.table_start({{"Task", false},
                      {"Question", false},
                      {"Responses", true},
                      {"Students", true},
                      {"Right", true},
                      {"First try", true},
                      {"Most frequent wrong answers", false}});
    for (const TaskAnalysis& task : lesson.tasks) task_row(page, task);
    page.table_end();

    // Looked up beforehand so that the heading and the table are left out when no task has such an
    // answer.
    bool any_unmatched = false;
    for (const TaskAnalysis& task : lesson.tasks) any_unmatched |= !task.unmatched.empty();
    if (any_unmatched) {
        out << "<h3>Answers no pattern fits</h3>\n";
        page.table_start(
            {{"Task", false}, {"Answer", false}, {"Count", true}, {"Candidate pattern", false}});
        for (const TaskAnalysis& task : lesson.tasks) {
            for (const AnswerCount& answer : task.unmatched) {
                out << "<tr>";
                page.cell(page.text(task.name));
                page.cell(answer_html(page, answer.answer));
                page.number_cell(std::to_string(answer.count));
                // The pattern is built from the edition bytes and only then converted and escaped;
                // the answer "a*b" is shown with the pattern "-a\*b".
                page.cell("<code>" + page.text(candidate_pattern(answer.answer)) + "</code>");
                out << "</tr>\n";
            }
        }
        page.table_end();
    }
    out << "</section>\n";
}

void rejudge_section(Page& page, const Report& report) {
    auto& out = page.out();
    out << "<h2>Re-judging</h2>\n<p>Captured answers judged again against the scripts as they are "
           "now"
        << (report.rejudged_against_old_script ? ", compared with the old script" : "")
        << ".</p>\n";
    // With no changes the sentence replaces the table, but the heading stays, which tells the
    // reader that the check was made.
    if (report.changes.empty()) {
        out << "<p>No captured answer would be judged differently.</p>\n";
        return;
    }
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
        page.cell(answer_html(page, change.answer));
        page.number_cell(std::to_string(change.count));
        page.cell(page.text(change.before));
        page.cell(page.text(change.after));
        out << "</tr>\n";
    }
    page.table_end();
}

// A column heading of the class view: the lesson's title cut short (its
// path's last name when it has none); the legend below gives both whole.
std::string short_heading(const Page& page, const std::string& title, const std::string& path) {
    // Cut first and escaped afterwards, so that the 18 characters count what the reader sees.
    if (!title.empty()) return escaped(start_of(title, 18));
    // Without a backslash rfind gives npos, and adding 1 wraps round to 0, so the whole path is
    // taken.
    return page.text(path.substr(path.rfind('\\') + 1));
}

// One student's cell of the class view.
void student_cell(Page& page, const std::optional<int>& best) {
    // A score of 0 is present and shows as 0 %; only a missing value reads "not done". Both cells
    // carry the same class, so the column stays aligned.
    if (best)
        page.number_cell(std::to_string(*best) + "&nbsp;%");
    else
        page.cell("<span class=\"notdone\">not done</span>", "n");
}

void class_section(Page& page, const ClassView& view) {
    auto& out = page.out();
    out << "<h2>Class " << page.text(view.name)
        << "</h2>\n<p>Instructor: " << page.text(view.instructor)
        << ". Best score per lesson.</p>\n";
    if (view.students.empty()) {
        out << "<p>No students.</p>\n";
        return;
    }
    // Written by hand instead of with table_start because the fixed layout needs a colgroup; the
    // lesson columns share the width that ID and name leave. The "sortable" class must stay for
    // the script to find the table.
    out << "<table class=\"sortable classview\"><colgroup><col class=\"id\"><col class=\"name\">";
    for (std::size_t i = 0; i < view.lessons.size(); ++i) out << "<col>";
    out << "</colgroup><thead><tr><th>ID</th><th>Name</th>";
    for (std::size_t i = 0; i < view.lessons.size(); ++i) {
        // The number ties the shortened heading to its entry in the legend below. lesson_titles is
        // read by the same index as lessons, so the two must run in parallel.
        out << "<th class=\"n\" title=\"" << page.text(view.lessons[i]) << "\">" << i + 1 << ". "
            << short_heading(page, view.lesson_titles[i], view.lessons[i]) << "</th>";
    }
    out << "</tr></thead><tbody>\n";
    for (const ClassRow& row : view.students) {
        out << "<tr>";
        page.cell(page.text(row.student_id));
        page.cell(page.text(row.student_name));
        // One cell per entry of best_percent: it must have as many entries as there are lessons,
        // or the cells no longer stand under their headings.
        for (const auto& best : row.best_percent) student_cell(page, best);
        out << "</tr>\n";
    }
    page.table_end();
    out << "<dl class=\"legend\">";
    for (std::size_t i = 0; i < view.lessons.size(); ++i) {
        out << "<dt>" << i + 1 << ".</dt><dd>"
            << lesson_heading(page, view.lesson_titles[i], view.lessons[i]) << "</dd>";
    }
    out << "</dl>\n";
}

std::string date_text(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Gives the time in the time zone of the machine that makes the report, written into the
    // caller's own structure and not into a shared buffer.
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

// Gives code outside this file the same escaping that the page itself uses.
std::string escape_html(std::string_view utf8) {
    return escaped(utf8);
}

std::string html_report(const Report& report, machine::CharacterSet set) {
    Page page(set);
    auto& out = page.out();
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>TARVO laboratory report</title>\n"
        << page_style << "</head><body>\n<h1>TARVO laboratory report</h1>\n";
    out << "<p class=\"made\">Made on " << date_text(report.made_at) << " from the laboratory "
        << escaped(report.laboratory) << ".</p>\n";
    out << "<p class=\"note\">Right: responses judged right. First try: students never judged "
           "wrong on the task (for a task run once, those right at the first try). "
           "<span class=\"marker\">GIVEUP</span> and the like are what the player recorded for "
           "a response that was not typed. Click a column heading to sort.</p>\n";
    // A single lesson needs no navigation.
    if (report.lessons.size() > 1) {
        out << "<nav><ul>";
        for (std::size_t i = 0; i < report.lessons.size(); ++i) {
            const LessonAnalysis& lesson = report.lessons[i];
            // The link's number is the index handed to lesson_section further down; both loops
            // must go through the lessons in the same order.
            out << "<li><a href=\"#lesson-" << i << "\">"
                << (lesson.title.empty() ? page.text(lesson.path) : escaped(lesson.title))
                << "</a></li>";
        }
        out << "</ul></nav>\n";
    }
    for (std::size_t i = 0; i < report.lessons.size(); ++i)
        lesson_section(page, report.lessons[i], i);
    rejudge_section(page, report);
    for (const ClassView& view : report.classes) class_section(page, view);
    // Arrives as finished HTML and goes in as it is.
    out << recordings_html(report.recordings, set);
    if (!report.warnings.empty()) {
        out << "<h2>Warnings</h2>\n<ul>\n";
        for (const std::string& warning : report.warnings)
            out << "<li>" << page.text(warning) << "</li>\n";
        out << "</ul>\n";
    }
    // The script looks for its tables as soon as it is read, so it has to come after all of them.
    out << page_script << "</body></html>\n";
    return out.str();
}

}  // namespace tarvo::tools::labreport
