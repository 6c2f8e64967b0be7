#pragma once
// The classes, their students and each student's best scores.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/machine/dos_directory.h"

namespace tarvo::tools::stureport {

struct LessonResult {
    std::string lesson_path;
    int best_score = 0;
    int tasks = 0;  // of the first entry that reached the best score
};

struct StudentEntry {
    std::string id;
    std::string name;
    std::vector<LessonResult> lessons;  // in record order
};

struct ClassEntry {
    std::string name;
    std::string instructor;
    std::string code;
    std::vector<StudentEntry> students;  // in roll book order
};

// The steps that read; false (after their message) when the report aborts.
bool get_classes(std::vector<ClassEntry>& classes, std::ostream& out, std::ostream& err);
bool get_students(std::vector<ClassEntry>& classes, std::ostream& out, std::ostream& err);
// Reads the records of the class's students from `records_directory` (the
// records directory, opened once for the run).
void get_lessons(ClassEntry& class_entry, machine::DosDirectory& records_directory);

}  // namespace tarvo::tools::stureport
