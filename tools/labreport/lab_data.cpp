// Reading the laboratory tree for labreport.
#include "tools/labreport/lab_data.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "common/machine/dos_files.h"
#include "common/machine/dos_names.h"
#include "common/machine/find_file.h"
#include "common/machine/person_text_file.h"
#include "common/records/classes_file.h"
#include "common/records/dos_text.h"
#include "common/records/lesson_capture_file.h"
#include "common/records/record_lines.h"
#include "common/records/record_paths.h"
#include "common/records/roll_book.h"
#include "common/records/student_record.h"
#include "common/records/task_name.h"
#include "lesson/edition.h"
#include "lesson/lesson.h"

namespace tarvo::tools::labreport {

namespace {

// DOS text of a whole file (CR LF as `\n`, stopping at Ctrl-Z); false when
// the file cannot be opened or read.
bool read_text_file(std::string_view path, std::string& text) {
    machine::DosFile file = machine::DosFile::open(path, machine::OpenMode::read);
    if (!file) return false;
    return records::read_dos_text(file, text);
}

template <typename Visit>
void for_each_line(std::string_view text, Visit visit) {
    records::DosTextLines lines(text);
    for (std::string_view line; lines.next(line);) visit(line);
}

// Entries of `directory` (a DOS path without trailing backslash) matching
// `pattern`, `.` and `..` left out.
std::vector<machine::DirectoryEntry> list_directory(const std::string& directory,
                                                    std::string_view pattern,
                                                    std::uint8_t attributes) {
    std::vector<machine::DirectoryEntry> found;
    machine::DirectorySearch search;
    std::string query = directory + "\\" + std::string(pattern);
    for (auto error = search.first(query, attributes); error == machine::DosError::none;
         error = search.next()) {
        const machine::DirectoryEntry& entry = search.current();
        if (entry.name == "." || entry.name == "..") continue;
        found.push_back(entry);
    }
    return found;
}

bool is_directory(const machine::DirectoryEntry& entry) {
    return (entry.attribute & machine::attribute_directory) != 0;
}

// Lesson capture files below `directory`; `lesson_prefix` is the lesson path
// of that directory (`\TARVO\LAB1`).
void find_lesson_captures(const std::string& directory, const std::string& lesson_prefix,
                          std::vector<std::pair<std::string, std::string>>& out, int depth) {
    if (depth > 16) return;  // a loop of links must not run for ever
    for (const auto& entry : list_directory(directory, "*.*", machine::attribute_directory)) {
        std::string path = directory + "\\" + entry.name;
        std::string lesson = lesson_prefix + "\\" + entry.name;
        if (is_directory(entry)) {
            find_lesson_captures(path, lesson, out, depth + 1);
        } else if (entry.name.find('.') == std::string::npos) {
            out.emplace_back(machine::to_upper_ascii(lesson), path);
        }
    }
}

// Scripts below a class directory, as lesson paths.
void find_scripts(const std::string& directory, std::set<std::string>& out, int depth) {
    if (depth > 16) return;
    for (const auto& entry : list_directory(directory, "*.*", machine::attribute_directory)) {
        std::string path = directory + "\\" + entry.name;
        if (is_directory(entry)) {
            find_scripts(path, out, depth + 1);
        } else if (entry.name.size() > 4 &&
                   machine::to_upper_ascii(entry.name.substr(entry.name.size() - 4)) == ".LSN") {
            out.insert(machine::to_upper_ascii(path.substr(0, path.size() - 4)));
        }
    }
}

// Each line of a file a person maintains that fits `room`, read as the
// player reads it; a longer line is left out with a warning.
template <typename Visit>
bool for_each_person_line(std::string_view path, std::size_t room,
                          std::vector<std::string>& warnings, Visit visit) {
    machine::PersonTextFile file = machine::PersonTextFile::open(path);
    if (!file) return false;
    std::string line;
    for (machine::LineRead read; (read = file.next(line, room)) != machine::LineRead::end;) {
        if (read == machine::LineRead::line) {
            visit(std::string_view(line));
        } else {
            warnings.push_back(records::line_too_long_message(path, file.line_number(), room));
        }
    }
    return true;
}

std::vector<Student> read_students(std::vector<std::string>& warnings) {
    std::vector<Student> students;
    bool read = for_each_person_line(records::roll_book_path, records::roll_book_line_room,
                                     warnings, [&](std::string_view line) {
                                         auto entry = records::read_roll_book_line(line);
                                         if (!entry || !entry->class_code) return;
                                         students.push_back({std::string(entry->id),
                                                             std::string(entry->name),
                                                             std::string(entry->class_directory),
                                                             std::string(*entry->class_code),
                                                             {}});
                                     });
    if (!read) warnings.push_back("cannot read the roll book \\tarvo\\transact\\roll");
    return students;
}

std::vector<ClassEntry> read_classes(std::vector<std::string>& warnings) {
    std::vector<ClassEntry> classes;
    for_each_person_line(
        records::classes_file_path, records::classes_line_room, warnings,
        [&](std::string_view line) {
            if (auto entry = records::read_class_line(line)) {
                classes.push_back({std::string(entry->name), std::string(entry->instructor),
                                   std::string(entry->code)});
            }
        });
    return classes;
}

void read_best_results(Student& student) {
    if (!records::is_single_file_name(student.id)) return;
    std::string text;
    if (!read_text_file(records::student_record_path(student.id), text)) return;
    for_each_line(text, [&](std::string_view line) {
        auto best = records::read_best_score(line);
        if (!best) return;
        BestResult& kept = student.best[machine::to_upper_ascii(best->lesson_path)];
        if (best->score > kept.score || kept.tasks == 0) kept = {best->score, best->tasks};
    });
}

std::vector<AnswerPattern> patterns_of(const player::AnswerEntry* entry) {
    std::vector<AnswerPattern> patterns;
    for (; entry; entry = entry->next) {
        AnswerPattern pattern{entry->pattern ? entry->pattern : "", ""};
        if (entry->feedback && entry->feedback->text) pattern.feedback = entry->feedback->text;
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

}  // namespace

std::vector<CapturedTask> read_lesson_capture(std::string_view text) {
    std::vector<CapturedTask> tasks;
    for_each_line(text, [&](std::string_view line) {
        if (records::is_capture_heading(line)) {
            std::string heading(records::capture_heading_text(line));
            std::string task_line = "#" + heading;
            auto name = records::task_line_name(task_line);
            tasks.push_back({heading, name ? std::string(*name) : heading, {}});
            return;
        }
        if (tasks.empty() || line.size() < 3 || (line[0] != '+' && line[0] != '-')) return;
        std::size_t colon = line.find(':', 2);
        if (line[1] != ':' || colon == std::string_view::npos) return;
        tasks.back().responses.push_back({line[0] == '+', std::string(line.substr(2, colon - 2)),
                                          std::string(line.substr(colon + 1))});
    });
    return tasks;
}

int script_pass_mark(std::string_view script_text) {
    std::string text = machine::to_upper_ascii(script_text);
    for (std::size_t at = text.find("<SET"); at != std::string::npos;
         at = text.find("<SET", at + 1)) {
        std::size_t position = at + 4;
        auto skip_blanks = [&] {
            while (position < text.size() && (text[position] == ' ' || text[position] == '\t'))
                ++position;
        };
        skip_blanks();
        if (text.compare(position, 4, "PASS") != 0) continue;
        position += 4;
        skip_blanks();
        int value = 0;
        int digits = 0;
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])) &&
               digits < 4) {
            value = value * 10 + (text[position++] - '0');
            ++digits;
        }
        if (digits > 0 && value <= 100) return value;
    }
    return 70;
}

LessonScript read_lesson_script(const std::string& dos_path, std::vector<std::string>& warnings) {
    LessonScript script;
    std::string text;
    if (!read_text_file(dos_path, text)) return script;
    std::string message;
    player::Lesson lesson = player::Lesson::load(
        dos_path, {player::current_edition(), [&](std::string_view shown) { message = shown; }});
    if (!lesson.complete()) {
        warnings.push_back(dos_path + ": " + (message.empty() ? "cannot be loaded" : message));
        return script;
    }
    script.found = true;
    script.pass_mark = script_pass_mark(text);
    for (player::TaskRecord* task = lesson.first_task(); task; task = task->next) {
        script.tasks.push_back({task->name ? task->name : "", task->options,
                                patterns_of(task->right_answers),
                                patterns_of(task->wrong_answers)});
    }
    return script;
}

Lab read_lab(ProgressFunction progress) {
    Lab lab;
    lab.classes = read_classes(lab.warnings);
    lab.students = read_students(lab.warnings);

    std::set<std::string> lesson_paths;
    for (Student& student : lab.students) {
        read_best_results(student);
        for (const auto& [path, result] : student.best) lesson_paths.insert(path);
    }
    std::set<std::string> class_directories;
    for (const Student& student : lab.students) {
        if (records::is_single_file_name(student.class_directory))
            class_directories.insert(machine::to_upper_ascii(student.class_directory));
    }
    for (const std::string& directory : class_directories)
        find_scripts("\\TARVO\\" + directory, lesson_paths, 0);

    std::vector<std::pair<std::string, std::string>> captures;
    find_lesson_captures(std::string(records::capture_directory), "\\TARVO", captures, 0);
    std::map<std::string, std::string> capture_of;
    for (auto& [lesson, file] : captures) {
        lesson_paths.insert(lesson);
        capture_of[lesson] = file;
    }

    std::size_t responses = 0;
    for (const std::string& path : lesson_paths) {
        if (!records::is_lesson_path_under_tarvo(path) && path.rfind("\\", 0) != 0) continue;
        Lesson lesson;
        lesson.path = path;
        lesson.script = read_lesson_script(records::lesson_script_path(path), lab.warnings);
        if (auto file = capture_of.find(path); file != capture_of.end()) {
            std::string text;
            if (read_text_file(file->second, text)) {
                lesson.has_capture_file = true;
                lesson.captured = read_lesson_capture(text);
                for (const CapturedTask& task : lesson.captured) responses += task.responses.size();
            }
        }
        lab.lessons.push_back(std::move(lesson));
        if (progress) progress("responses read", responses);
    }
    return lab;
}

}  // namespace tarvo::tools::labreport
