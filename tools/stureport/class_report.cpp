/*
 * Builds the text of a class report and hands it to a ReportWriter in pieces: `start` with the
 * title, then the heading, then one block per student. A student's block is put together whole
 * before it is written, so the writer gets it in a single call. Emphasis comes from the
 * OutputDevice's strings, which leaves the layout code the same for every device. A result other
 * than `go_on` ends the report at once and goes back to the caller.
 */
#include "tools/stureport/class_report.h"

#include <algorithm>
#include <cstdio>

#include "common/records/clock_text.h"
#include "common/records/fields.h"

namespace tarvo::tools::stureport {

namespace {

// `\TARVO\C1\L3` is the group `TARVO C1 ` and the lesson name `L3`.
struct LessonName {
    std::string group;
    std::string name;
};

// Reads one part ahead, because a part is the lesson name only when nothing follows it. A path of
// a single part, `L3`, has an empty group.
LessonName split_lesson_path(std::string_view lesson_path) {
    LessonName split;
    records::FieldCursor parts(lesson_path, '\\');
    std::optional<std::string_view> part = parts.next();
    while (part) {
        std::optional<std::string_view> following = parts.next();
        if (!following) {
            split.name = *part;
            break;
        }
        split.group += *part;
        split.group += ' ';
        part = following;
    }
    return split;
}

// Both forms fill 15 columns, so cells line up: `%5d` is as wide as `%2d/%2d`. Name `L3` with
// score 8 gives `        L3    8`, and with 10 tasks `        L3 8/10` with the score padded to
// two places. A name over 10 characters widens its cell instead of being cut.
std::string lesson_cell(const std::string& name, int best_score, int tasks) {
    // The 32 spare bytes hold the longest tail: two ints of up to 11 characters, the slash and the
    // terminating null.
    std::string cell(std::max<std::size_t>(name.size(), 10) + 32, '\0');
    int length = tasks == 0
                     ? std::snprintf(cell.data(), cell.size(), "%10s%5d", name.c_str(), best_score)
                     : std::snprintf(cell.data(), cell.size(), "%10s%2d/%2d", name.c_str(),
                                     best_score, tasks);
    // `snprintf` returns the length without the null, so this drops the unused bytes; an error
    // gives an empty cell.
    cell.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return cell;
}

// Four lessons to a line, under an underlined heading per lesson directory.
std::string student_text(const StudentEntry& student, const OutputDevice& device) {
    std::string text = "\t";
    text += device.bold_on;
    text += student.id + " - " + student.name;
    text += device.bold_off;
    text += '\n';
    std::string group;
    int count = 0;
    for (const LessonResult& lesson : student.lessons) {
        LessonName split = split_lesson_path(lesson.lesson_path);
        // Only the preceding lesson's group is compared, so a directory that comes back after
        // another one gets a second heading.
        if (split.group != group) {
            // Ends a partly filled line before the heading. After 5 lessons `5 % 4` is 1 and a
            // line end is due; after 8 the last cell has already added it.
            if (count % 4 != 0) text += '\n';
            text += device.underline_on;
            text += split.group;
            text += device.underline_off;
            text += '\n';
            group = split.group;
            count = 0;
        }
        text += lesson_cell(split.name, lesson.best_score, lesson.tasks);
        if (count % 4 == 3) text += '\n';
        ++count;
    }
    text += "\n\n";
    return text;
}

}  // namespace

std::string report_title(const ClassEntry& class_entry) {
    return "TARVO Student Report, " + class_entry.name + " - ";
}

WriteResult print_class_report(const ClassEntry& class_entry, const OutputDevice& device,
                               std::int64_t now, ReportWriter& writer) {
    if (WriteResult started = writer.start(report_title(class_entry));
        started != WriteResult::go_on)
        return started;
    std::string bold_on(device.bold_on);
    std::string bold_off(device.bold_off);
    std::string heading = "\n\n\t\t\t     " + bold_on + "TARVO STUDENT REPORT" + bold_off + "\n\n";
    heading += "\t\t" + bold_on + "Class:" + bold_off + " " + class_entry.name + "\n";
    heading += "\t\t" + bold_on + "Instructor:" + bold_off + " " + class_entry.instructor + "\n";
    heading +=
        "\t\t" + bold_on + "Printed on " + bold_off + records::clock_text(now) + "\n" + "\n\n";
    if (WriteResult written = writer.write(heading); written != WriteResult::go_on) return written;
    for (const StudentEntry& student : class_entry.students) {
        if (WriteResult written = writer.write(student_text(student, device));
            written != WriteResult::go_on) {
            return written;
        }
    }
    return WriteResult::go_on;
}

}  // namespace tarvo::tools::stureport
