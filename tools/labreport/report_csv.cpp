// The CSV form of labreport: one table per file.
#include <initializer_list>

#include "tools/labreport/report.h"

namespace tarvo::tools::labreport {

namespace {

// A spreadsheet reads a cell that begins with one of these as a formula
// (every candidate pattern begins with `-`): a leading apostrophe, which the
// spreadsheet takes as "this is text", keeps it a text.
std::string formula_safe(std::string text) {
    // The empty check must come first because text[0] is read right after it. A text like "-ja"
    // becomes "'-ja", while "ja" passes unchanged.
    if (!text.empty() && std::string_view("-=+@").find(text[0]) != std::string_view::npos)
        text.insert(0, 1, '\'');
    return text;
}

// Builds one table in memory. Fields are chained and end_row() must close each row; nothing checks
// that a row has as many fields as the header, so the caller's order has to match it.
class CsvTable {
public:
    CsvTable(machine::CharacterSet set, std::initializer_list<std::string_view> header)
        : set_(set) {
        for (std::string_view name : header) field(std::string(name), false);
        end_row();
    }
    // A laboratory text (edition bytes, written as UTF-8), kept text in a
    // spreadsheet.
    CsvTable& text(std::string_view value) {
        // The order matters: the text is converted, then given its apostrophe, then quoted, so
        // that the apostrophe ends up inside the quotes as part of the cell.
        return field(formula_safe(to_utf8(value, set_)), true);
    }
    CsvTable& number(long value) { return field(std::to_string(value), false); }
    // Written without apostrophe or quotes, so the value must hold no comma, quote or line end. It
    // serves percentages and empty cells.
    CsvTable& plain(std::string value) { return field(std::move(value), false); }
    void end_row() {
        out_ += "\r\n";
        first_ = true;
    }
    const std::string& str() const { return out_; }

private:
    CsvTable& field(std::string value, bool may_need_quotes) {
        // The comma goes before every field but a row's first, so an empty value still keeps its
        // column.
        if (!first_) out_ += ',';
        first_ = false;
        // Inside quotes a quote is doubled: a"b is written as "a""b".
        if (may_need_quotes && value.find_first_of(",\"\r\n") != std::string::npos) {
            out_ += '"';
            for (char c : value) {
                if (c == '"') out_ += '"';
                out_ += c;
            }
            out_ += '"';
        } else {
            out_ += value;
        }
        return *this;
    }

    machine::CharacterSet set_;
    std::string out_;
    bool first_ = true;
};

std::string share_or_empty(int part, int whole) {
    // An empty cell stands for "nothing to divide by" in place of share_text's "-", which would
    // put a text into a column of numbers.
    return whole > 0 ? share_text(part, whole) : "";
}

}  // namespace

std::map<std::string, std::string> csv_tables(const Report& report, machine::CharacterSet set) {
    CsvTable items(
        set, {"lesson", "task", "responses", "students", "right_percent", "first_try_percent"});
    CsvTable wrong(set, {"lesson", "task", "answer", "count"});
    CsvTable unmatched(set, {"lesson", "task", "answer", "count", "candidate_pattern"});
    // The ten band headings are fixed here, while the rows below write one number per entry of
    // score_bands; change the two together.
    CsvTable scores(set,
                    {"lesson", "pass_mark", "students", "passed", "passed_percent", "0-9", "10-19",
                     "20-29", "30-39", "40-49", "50-59", "60-69", "70-79", "80-89", "90-100"});
    for (const LessonAnalysis& lesson : report.lessons) {
        scores.text(lesson.path)
            .number(lesson.pass_mark)
            .number(lesson.students_scored)
            .number(lesson.students_passed)
            .plain(share_or_empty(lesson.students_passed, lesson.students_scored));
        for (int count : lesson.score_bands) scores.number(count);
        scores.end_row();
        for (const TaskAnalysis& task : lesson.tasks) {
            items.text(lesson.path)
                .text(task.name)
                .number(task.responses)
                .number(task.students)
                .plain(share_or_empty(task.right_responses, task.responses))
                .plain(share_or_empty(task.students_never_wrong, task.students));
            items.end_row();
            for (const AnswerCount& answer : task.top_wrong) {
                wrong.text(lesson.path).text(task.name).text(answer.answer).number(answer.count);
                wrong.end_row();
            }
            for (const AnswerCount& answer : task.unmatched) {
                // The pattern is still in edition bytes, so it takes the same route as the answer:
                // "ja" gives the pattern "-ja" and the cell "'-ja".
                unmatched.text(lesson.path)
                    .text(task.name)
                    .text(answer.answer)
                    .number(answer.count)
                    .text(candidate_pattern(answer.answer));
                unmatched.end_row();
            }
        }
    }
    CsvTable changes(set, {"lesson", "task", "answer", "count", "before", "after"});
    for (const RejudgeChange& change : report.changes) {
        changes.text(change.lesson)
            .text(change.task)
            .text(change.answer)
            .number(change.count)
            .text(change.before)
            .text(change.after);
        changes.end_row();
    }
    CsvTable classes(set, {"class", "student_id", "student_name", "lesson", "best_percent"});
    for (const ClassView& view : report.classes) {
        for (const ClassRow& row : view.students) {
            // One row per student and lesson: two students and three lessons give six rows.
            // best_percent is read by the lesson's index, so it must be at least as long as
            // lessons.
            for (std::size_t i = 0; i < view.lessons.size(); ++i) {
                classes.text(view.name)
                    .text(row.student_id)
                    .text(row.student_name)
                    .text(view.lessons[i])
                    .plain(row.best_percent[i] ? std::to_string(*row.best_percent[i]) : "");
                classes.end_row();
            }
        }
    }
    // A table without rows is still returned, with its header line alone.
    return {{"items.csv", items.str()},         {"wrong_answers.csv", wrong.str()},
            {"unmatched.csv", unmatched.str()}, {"scores.csv", scores.str()},
            {"rejudge.csv", changes.str()},     {"classes.csv", classes.str()}};
}

}  // namespace tarvo::tools::labreport
