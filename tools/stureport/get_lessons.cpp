// get_lessons: each student's best score in each lesson of the record.
#include "common/records/dos_text.h"
#include "common/records/student_record.h"
#include "tools/stureport/report_data.h"

namespace tarvo::tools::stureport {

void get_lessons(ClassEntry& class_entry, machine::DosDirectory& records_directory) {
    std::string bytes;
    for (StudentEntry& student : class_entry.students) {
        // A student without a record is reported without lessons. Each record
        // is one call relative to the directory resolved once, not a path
        // resolved from the root: on a file server every call is a round trip.
        if (!records_directory.read_whole_file(student.id, bytes)) continue;
        records::DosTextLines lines(bytes);
        std::string_view line;
        while (lines.next(line)) {
            auto best = records::read_best_score(line);
            if (!best) continue;
            student.lessons.push_back(
                LessonResult{std::string(best->lesson_path), best->score, best->tasks});
        }
    }
}

}  // namespace tarvo::tools::stureport
