// get_lessons: each student's best score in each lesson of the record.
#include "common/machine/dos_files.h"
#include "common/records/student_record.h"
#include "tools/stureport/report_data.h"

namespace tarvo::tools::stureport {

void get_lessons(ClassEntry& class_entry) {
    std::string line;
    for (StudentEntry& student : class_entry.students) {
        // A student without a record is reported without lessons.
        machine::DosFile record = machine::DosFile::open(records::student_record_path(student.id),
                                                         machine::OpenMode::read);
        if (!record) continue;
        while (record.read_line(line)) {
            auto best = records::read_best_score(line);
            if (!best) continue;
            student.lessons.push_back(
                LessonResult{std::string(best->lesson_path), best->score, best->tasks});
        }
    }
}

}  // namespace tarvo::tools::stureport
