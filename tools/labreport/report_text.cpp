// The plain text form of labreport, and the helpers every form shares.
#include <cstdio>
#include <sstream>

#include "tools/labreport/report.h"

namespace tarvo::tools::labreport {

// Expects edition bytes. A text that is UTF-8 already must not come through here, because each
// byte of its longer characters would be taken for a glyph of its own.
std::string to_utf8(std::string_view bytes, machine::CharacterSet set) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // char may be signed; without the cast a byte such as 0x84 would be negative and end up
        // among the control characters.
        auto byte = static_cast<unsigned char>(c);
        // Printable ASCII stays as it is, control characters and 0x7F become one blank each, and
        // bytes from 0x80 up are looked up in the edition's set.
        if (byte >= 0x20 && byte < 0x7F)
            out += c;
        else if (byte < 0x20 || byte == 0x7F)
            out += ' ';
        else
            machine::append_glyph_utf8(out, byte, set);
    }
    return out;
}

std::string share_text(int part, int whole) {
    // Callers that add a percent sign or want an empty cell must test for this case themselves.
    if (whole <= 0) return "-";
    char text[16];
    // 100.0 makes the calculation floating point; with integers 2 of 3 would lose its decimals. 1
    // of 8 gives "12.5".
    std::snprintf(text, sizeof text, "%.1f", 100.0 * part / whole);
    return text;
}

std::string candidate_pattern(std::string_view answer) {
    // The leading "-" marks a wrong-answer pattern, so an empty answer yields "-" alone. The
    // answer "a*b;c" becomes "-a\*b^c".
    std::string pattern = "-";
    for (char c : answer) {
        switch (c) {
            // `;` would end the pattern whatever escapes it: any one character
            // stands in for it.
            case ';': pattern += '^'; break;
            case '\\':
            case '|':
            case '{':
            case '}':
            case '&':
            case '*':
            // An unescaped ^ stands for any one character, as used above for the semicolon, so a ^
            // the student typed must be escaped to mean itself.
            case '^':
            case '[':
            case ']':
                pattern += '\\';
                pattern += c;
                break;
            default: pattern += c;
        }
    }
    return pattern;
}

namespace {

// A text that is already wide enough comes back whole and pushes the rest of the line to the
// right; nothing is cut.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string right_aligned(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void write_lesson(std::ostream& out, const LessonAnalysis& lesson, machine::CharacterSet set) {
    out << "\nLesson " << to_utf8(lesson.path, set);
    if (!lesson.title.empty()) out << "  " << lesson.title;  // UTF-8 already
    if (!lesson.script_found) out << "  (script not found)";
    out << "\n  Pass mark " << lesson.pass_mark
        << "%.  Students with a score: " << lesson.students_scored
        << ", passed: " << lesson.students_passed << " ("
        << share_text(lesson.students_passed, lesson.students_scored) << "%)\n";
    if (lesson.students_scored > 0) {
        out << "  Best scores:";
        for (int band = 0; band < score_band_count; ++band) {
            int count = lesson.score_bands[static_cast<std::size_t>(band)];
            // Empty bands are left out to keep the line short, unlike in the page and the CSV
            // table, which give all of them.
            if (count == 0) continue;
            // The last band reaches to 100, the others cover ten values: 80-89, then 90-100 with
            // ten bands.
            out << "  " << band * 10 << "-" << (band == score_band_count - 1 ? 100 : band * 10 + 9)
                << "%: " << count;
        }
        out << "\n";
    }
    // Without tasks there is nothing to put under the column headings, so the lesson ends here.
    if (lesson.tasks.empty()) {
        out << "  No captured answers.\n";
        return;
    }
    // The widths 20, 10, 10, 9 and 13 are repeated in the rows below; change them in both places
    // or the columns drift apart.
    out << "  " << padded("Task", 20) << right_aligned("Responses", 10)
        << right_aligned("Students", 10) << right_aligned("Right %", 9)
        << right_aligned("First try %", 13) << "\n";
    for (const TaskAnalysis& task : lesson.tasks) {
        out << "  " << padded(to_utf8(task.name, set), 20)
            << right_aligned(std::to_string(task.responses), 10)
            << right_aligned(std::to_string(task.students), 10)
            << right_aligned(share_text(task.right_responses, task.responses), 9)
            << right_aligned(share_text(task.students_never_wrong, task.students), 13);
        if (!task.in_script) out << "  (not in the script)";
        out << "\n";
        if (!task.top_wrong.empty()) {
            out << "      Most frequent wrong answers:";
            for (const AnswerCount& wrong : task.top_wrong)
                out << "  \"" << to_utf8(wrong.answer, set) << "\" x" << wrong.count;
            out << "\n";
        }
        for (const AnswerCount& unmatched : task.unmatched) {
            // The candidate pattern is made from the edition bytes and converted afterwards, like
            // the answer it stands beside.
            out << "      No pattern fits \"" << to_utf8(unmatched.answer, set) << "\" x"
                << unmatched.count
                << "   candidate: " << to_utf8(candidate_pattern(unmatched.answer), set) << "\n";
        }
    }
}

}  // namespace

std::string text_report(const Report& report, machine::CharacterSet set) {
    std::ostringstream out;
    out << "TARVO laboratory report\n";
    out << "(First try %: students never judged wrong on the task; a student who ran the task once "
           "and was right at once.)\n";
    for (const LessonAnalysis& lesson : report.lessons) write_lesson(out, lesson, set);

    out << "\nRe-judging against the scripts as they are now";
    if (report.rejudged_against_old_script) out << " (compared with the old script)";
    out << ":\n";
    if (report.changes.empty()) out << "  No captured answer would be judged differently.\n";
    for (const RejudgeChange& change : report.changes) {
        out << "  " << to_utf8(change.lesson, set) << "  " << to_utf8(change.task, set) << "  \""
            << to_utf8(change.answer, set) << "\" x" << change.count << ": "
            << to_utf8(change.before, set) << " -> " << to_utf8(change.after, set) << "\n";
    }

    for (const ClassView& view : report.classes) {
        out << "\nClass " << to_utf8(view.name, set) << "  (" << to_utf8(view.instructor, set)
            << ")\n";
        if (view.students.empty()) {
            out << "  No students.\n";
            continue;
        }
        // The lesson paths are too long for column headings, so they are listed first and the
        // table refers to them by number.
        for (std::size_t i = 0; i < view.lessons.size(); ++i)
            out << "  [" << i + 1 << "] " << to_utf8(view.lessons[i], set) << "\n";
        out << "  " << padded("Student", 30);
        // Six characters leave a blank before entries as wide as "[10]" or "100%". The score
        // columns below use the same width.
        for (std::size_t i = 0; i < view.lessons.size(); ++i)
            out << right_aligned("[" + std::to_string(i + 1) + "]", 6);
        out << "\n";
        for (const ClassRow& row : view.students) {
            // Joined as edition bytes and converted together, so the padding covers number and
            // name as one column.
            out << "  " << padded(to_utf8(row.student_id + " " + row.student_name, set), 30);
            for (const auto& best : row.best_percent)
                out << right_aligned(best ? std::to_string(*best) + "%" : "-", 6);
            out << "\n";
        }
        // Goes through the students once more for each lesson, since the list is wanted by lesson
        // while the scores are stored by student.
        for (std::size_t i = 0; i < view.lessons.size(); ++i) {
            std::string missing;
            for (const ClassRow& row : view.students) {
                // Tests whether a score is present, not its value, so a student with 0 % counts as
                // having done the lesson. Each number brings its own blank, which gives "[2]: 17
                // 23".
                if (!row.best_percent[i]) missing += " " + row.student_id;
            }
            if (!missing.empty())
                out << "  Not done yet [" << i + 1 << "]:" << to_utf8(missing, set) << "\n";
        }
    }
    for (const std::string& warning : report.warnings)
        out << "\nwarning: " << to_utf8(warning, set);
    // Each warning begins with its line end, so the last one still needs a closing one; without
    // warnings nothing is added.
    if (!report.warnings.empty()) out << "\n";
    return out.str();
}

}  // namespace tarvo::tools::labreport
