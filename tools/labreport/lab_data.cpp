// Reading the laboratory tree for labreport.
#include "tools/labreport/lab_data.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "common/machine/dos_directory.h"
#include "common/machine/dos_files.h"
#include "common/machine/dos_names.h"
#include "common/machine/find_file.h"
#include "common/machine/person_text.h"
#include "common/machine/person_text_file.h"
#include "common/records/classes_file.h"
#include "common/records/dos_text.h"
#include "common/records/lesson_capture_file.h"
#include "common/records/record_lines.h"
#include "common/records/record_paths.h"
#include "common/records/roll_book.h"
#include "common/records/student_record.h"
#include "common/records/task_name.h"
#include "lesson/directive_syntax.h"
#include "lesson/edition.h"
#include "lesson/lesson.h"
#include "lesson/script_lines.h"
#include "tools/labreport/pass_mark.h"

namespace tarvo::tools::labreport {

namespace {

// DOS text of a whole file (CR LF as `\n`, stopping at Ctrl-Z); false when
// the file cannot be opened or read.
bool read_text_file(std::string_view path, std::string& text) {
    machine::DosFile file = machine::DosFile::open(path, machine::OpenMode::read);
    if (!file) return false;
    return records::read_dos_text(file, text);
}

// The lines are views into `text`. A visitor that keeps one, as `read_lesson_capture` does, needs
// the text to outlive what it stored.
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
    // The whole listing is gathered before returning, so the recursive callers start no new search
    // while this one is open. Any error ends the loop, which makes a directory that is missing
    // look the same as an empty one.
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

// Tests the single bit, as an entry can carry other attributes along with it.
bool is_directory(const machine::DirectoryEntry& entry) {
    return (entry.attribute & machine::attribute_directory) != 0;
}

// Lesson capture files below `directory`; `lesson_prefix` is the lesson path
// of that directory (`\TARVO\LAB1`).
void find_lesson_captures(const std::string& directory, const std::string& lesson_prefix,
                          std::vector<std::pair<std::string, std::string>>& out, int depth) {
    if (depth > 16) return;  // a loop of links must not run for ever
    for (const auto& entry : list_directory(directory, "*.*", machine::attribute_directory)) {
        // The two paths grow side by side: `path` is where the file lies in the capture tree,
        // `lesson` the name it stands for. A file INTRO in the subdirectory LAB1 becomes the
        // lesson `\TARVO\LAB1\INTRO`.
        std::string path = directory + "\\" + entry.name;
        std::string lesson = lesson_prefix + "\\" + entry.name;
        if (is_directory(entry)) {
            find_lesson_captures(path, lesson, out, depth + 1);
        } else if (entry.name.find('.') == std::string::npos) {
            // Names containing a dot are passed over, since a capture file bears the bare lesson
            // name. The lesson is put in upper case to serve as a key, while the path keeps its
            // spelling for opening the file.
            out.emplace_back(machine::to_upper_ascii(lesson), path);
        }
    }
}

// Scripts below a class directory, as lesson paths.
void find_scripts(const std::string& directory, std::set<std::string>& out, int depth) {
    // The same limit as for the captures: the starting directory is depth 0, so up to 17 levels
    // are read.
    if (depth > 16) return;
    for (const auto& entry : list_directory(directory, "*.*", machine::attribute_directory)) {
        std::string path = directory + "\\" + entry.name;
        if (is_directory(entry)) {
            find_scripts(path, out, depth + 1);
        } else if (entry.name.size() > 4 &&
                   machine::to_upper_ascii(entry.name.substr(entry.name.size() - 4)) == ".LSN") {
            // `\TARVO\LAB1\intro.lsn` is kept as `\TARVO\LAB1\INTRO`. Upper case lets the set
            // merge it with the same lesson found through a record or a capture file.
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
    // False means only that the file could not be opened. An overlong line does not stop the
    // reading or change the result.
    if (!file) return false;
    std::string line;
    for (machine::LineRead read; (read = file.next(line, room)) != machine::LineRead::end;) {
        if (read == machine::LineRead::line) {
            // Each line is read into the same buffer, so the view holds only during the call; the
            // visitors below copy the fields they keep into strings.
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
                                         // Lines that do not parse and entries without a class
                                         // code are dropped without a warning. The others keep the
                                         // order of the roll book, and an id listed twice gives
                                         // two students.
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
    // The result is not looked at, so a missing classes file gives an empty list and, unlike a
    // missing roll book, no warning.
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

// The files there are in `directory`: one listing, so a student without a
// file costs no lookup. Upper-case name -> name.
std::map<std::string, std::string> file_names(std::string_view directory) {
    std::map<std::string, std::string> names;
    // Attribute 0 asks DOS for ordinary files only, so subdirectories do not appear as student
    // files. Should two names differ only in case, the first one listed is kept.
    for (const auto& entry : list_directory(std::string(directory), "*.*", 0))
        names.emplace(machine::to_upper_ascii(entry.name), entry.name);
    return names;
}

// The lessons the student's log lists as completed.
void read_completed(machine::DosDirectory& logs, const std::map<std::string, std::string>& names,
                    Student& student) {
    // The id becomes part of a file name, so one that could not be a single name in the directory
    // is not looked up. This and each later failure leaves `completed` empty without a warning.
    if (!logs || !records::is_single_file_name(student.id + ".LOG")) return;
    auto listed = names.find(machine::to_upper_ascii(student.id + ".LOG"));
    if (listed == names.end()) return;
    std::string text;
    machine::DosFile file = logs.open_file(listed->second, machine::OpenMode::read);
    if (!file || !records::read_dos_text(file, text)) return;
    for_each_line(text, [&](std::string_view line) {
        // Upper case matches the form of the lesson paths, which `analyse_lesson` looks up here to
        // count a pass that the score alone does not show.
        if (line.size() >= 2) student.completed.insert(machine::to_upper_ascii(line));
    });
}

// `records` is the records directory, resolved once for every student.
void read_best_results(machine::DosDirectory& records,
                       const std::map<std::string, std::string>& names, Student& student) {
    if (!records || !records::is_single_file_name(student.id)) return;
    auto listed = names.find(machine::to_upper_ascii(student.id));
    if (listed == names.end()) return;
    std::string text;
    machine::DosFile file = records.open_file(listed->second, machine::OpenMode::read);
    if (!file || !records::read_dos_text(file, text)) return;
    for_each_line(text, [&](std::string_view line) {
        auto best = records::read_best_score(line);
        if (!best) return;
        // Creates an empty result when the lesson is met for the first time; the next line
        // recognises it by its 0 tasks.
        BestResult& kept = student.best[machine::to_upper_ascii(best->lesson_path)];
        // Lines of 6, 8 and 7 out of 10 leave 8 of 10. The second condition lets a first result of
        // 0 of 10 in, as 0 is not greater than the 0 already there. On equal scores the earlier
        // line stays.
        if (best->score > kept.score || kept.tasks == 0) kept = {best->score, best->tasks};
    });
}

// Keeps the order of the linked list, which matters because `judge` takes the first pattern that
// fits. A missing pattern or feedback becomes empty text, so the list stays complete.
std::vector<AnswerPattern> patterns_of(const player::AnswerEntry* entry) {
    std::vector<AnswerPattern> patterns;
    for (; entry; entry = entry->next) {
        AnswerPattern pattern{entry->pattern ? entry->pattern : "", ""};
        if (entry->feedback && entry->feedback->text) pattern.feedback = entry->feedback->text;
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

// The lesson menu's title of a script, as UTF-8: its first line when that
// begins with `C`, without the `C` and the blanks around the rest. A script
// saved as UTF-8 keeps its letters (a Russian title in a general laboratory
// included); one in screen bytes is read in the edition's set.
std::string title_of(std::string_view text) {
    // The UTF-8 byte order mark would otherwise stand in front of the `C` and hide the title.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string_view line = text.substr(0, text.find('\n'));
    // Only a capital `C` at the very start counts. `C  Verbs ` gives `Verbs`, while an empty file
    // or any other first line gives no title.
    if (line.empty() || line[0] != 'C') return "";
    line = player::trim(line.substr(1));
    // Has to be asked before the bytes are converted: the bytes of a UTF-8 letter taken one at a
    // time as screen codes would come out as several wrong characters.
    if (machine::is_utf8_text(line)) return std::string(line);
    machine::CharacterSet set = player::current_edition() == player::Edition::russian
                                    ? machine::CharacterSet::cyrillic
                                    : machine::CharacterSet::cp437;
    std::string title;
    for (char c : line) {
        // Where char is signed, bytes from 0x80 up are negative. Without the cast they would pass
        // the test for less than 0x20 and each accented or Cyrillic letter would turn into a
        // blank.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            title += ' ';
        else if (byte < 0x80)
            title += c;
        else
            machine::append_glyph_utf8(title, byte, set);
    }
    return title;
}

// Joins the question's lines with single blanks for display on one line: `Choose`, an empty line
// and `a word` give `Choose a word`. Lines that show nothing add no blank either.
std::string question_of(const player::TaskRecord& task) {
    std::string question;
    for (const player::TextLine* line = task.questions; line; line = line->next) {
        if (!line->text) continue;
        std::string shown(player::trim(player::shown_text(line->text)));
        if (shown.empty()) continue;
        if (!question.empty()) question += ' ';
        question += shown;
    }
    return question;
}

}  // namespace

std::vector<CapturedTask> read_lesson_capture(std::string_view text) {
    // The lines of each section counted first, so a million responses are
    // kept without growing their vectors step by step.
    std::vector<std::size_t> lines_of_section;
    // Both passes must use the same heading test, as the second finds its count by the number of
    // tasks so far. Lines that turn out not to be responses are counted as well, so a reservation
    // can be too large but not too small.
    for_each_line(text, [&](std::string_view line) {
        if (records::is_capture_heading(line))
            lines_of_section.push_back(0);
        else if (!lines_of_section.empty())
            ++lines_of_section.back();
    });
    std::vector<CapturedTask> tasks;
    tasks.reserve(lines_of_section.size());
    for_each_line(text, [&](std::string_view line) {
        if (records::is_capture_heading(line)) {
            std::string heading(records::capture_heading_text(line));
            // The `#` is put in front because `task_line_name` reads a task line. Where it finds
            // no name, the heading itself serves as the name.
            std::string task_line = "#" + heading;
            auto name = records::task_line_name(task_line);
            tasks.push_back({heading, name ? std::string(*name) : heading, {}});
            tasks.back().responses.reserve(lines_of_section[tasks.size() - 1]);
            return;
        }
        // Lines before the first heading belong to no task and are dropped. The length test comes
        // before the other looks at the line, so reading its second character below stays within
        // bounds.
        if (tasks.empty() || line.size() < 3 || (line[0] != '+' && line[0] != '-')) return;
        // Only the first colon after the id divides the line, so an answer may contain colons:
        // `+:S12:cat: dog` has it at 5 and gives a right response by `S12` with the answer `cat:
        // dog`. `+:S12:` is a response with an empty answer, and `+:S12` is none.
        std::size_t colon = line.find(':', 2);
        if (line[1] != ':' || colon == std::string_view::npos) return;
        tasks.back().responses.push_back(
            {line[0] == '+', line.substr(2, colon - 2), line.substr(colon + 1)});
    });
    return tasks;
}

// `found` stays false on every early return, which leaves the task list empty, so a ScriptJudge
// made from it knows no tasks. A file that cannot be read is passed over silently; one that reads
// but does not load adds a warning.
LessonScript read_lesson_script(const std::string& dos_path, std::vector<std::string>& warnings) {
    LessonScript script;
    std::string text;
    if (!read_text_file(dos_path, text)) return script;
    std::string message;
    // The callback overwrites `message`, so the warning below quotes the last one the loader
    // showed. The text read above is still needed for the title, which is taken from the raw first
    // line.
    player::Lesson lesson = player::Lesson::load(
        dos_path, {player::current_edition(), [&](std::string_view shown) { message = shown; }});
    if (!lesson.complete()) {
        warnings.push_back(dos_path + ": " + (message.empty() ? "cannot be loaded" : message));
        return script;
    }
    script.found = true;
    script.title = title_of(text);
    script.pass_mark = lesson_pass_mark(lesson.first_task());
    for (player::TaskRecord* task = lesson.first_task(); task; task = task->next) {
        script.tasks.push_back({task->name ? task->name : "", question_of(*task), task->options,
                                patterns_of(task->right_answers),
                                patterns_of(task->wrong_answers)});
    }
    return script;
}

// Lesson paths are collected from the students' results, the scripts under the class directories
// and the capture files, and only then is each lesson read once. The names in `only` are compared
// exactly, so they must have the same upper-case form.
Lab read_lab(ProgressFunction progress, const std::vector<std::string>& only) {
    Lab lab;
    lab.classes = read_classes(lab.warnings);
    lab.students = read_students(lab.warnings);

    std::set<std::string> lesson_paths;
    machine::DosDirectory records = machine::DosDirectory::open(records::records_directory);
    const std::map<std::string, std::string> names = file_names(records::records_directory);
    machine::DosDirectory logs = machine::DosDirectory::open(records::log_directory);
    const std::map<std::string, std::string> log_names = file_names(records::log_directory);
    for (Student& student : lab.students) {
        read_best_results(records, names, student);
        read_completed(logs, log_names, student);
        // Only results add lessons here; a lesson that stands in a student's log alone does not
        // get into the list by it.
        for (const auto& [path, result] : student.best) lesson_paths.insert(path);
    }
    std::set<std::string> class_directories;
    for (const Student& student : lab.students) {
        // Takes only names that are one level below `\TARVO`. The set makes students of the same
        // class share one walk through the directory.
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
        // If two capture files differ only in the case of their paths they are the same lesson,
        // and the one found last is used.
        capture_of[lesson] = file;
    }

    if (!only.empty()) {
        std::set<std::string> wanted(only.begin(), only.end());
        for (const std::string& path : wanted) {
            if (!lesson_paths.count(path)) lab.missing_lessons.push_back(path);
        }
        for (Student& student : lab.students) {
            // `class_views` takes lessons from these results, so without this step the lessons not
            // asked for would come back as columns there.
            std::erase_if(student.best,
                          [&](const auto& best) { return !wanted.count(best.first); });
        }
        lesson_paths = std::move(wanted);
        // One unknown name stops the work before any script or capture file is read. Classes and
        // students are filled in by then, `lessons` is still empty, and the caller can tell from
        // `missing_lessons`.
        if (!lab.missing_lessons.empty()) return lab;
    }

    std::size_t responses = 0;
    for (const std::string& path : lesson_paths) {
        // A path is left out only if both tests fail, so one that begins with a backslash is read
        // wherever it leads.
        if (!records::is_lesson_path_under_tarvo(path) && path.rfind("\\", 0) != 0) continue;
        Lesson lesson;
        lesson.path = path;
        lesson.script = read_lesson_script(records::lesson_script_path(path), lab.warnings);
        if (auto file = capture_of.find(path); file != capture_of.end()) {
            // Read as it lies on the disk, in one read: the lines are cut
            // where they stand, their CR LF left out.
            auto text = std::make_shared<std::string>();
            // If this fails the lesson is kept all the same, with `has_capture_file` left as it
            // was and no responses.
            if (machine::read_whole_file(file->second, *text)) {
                lesson.has_capture_file = true;
                // The responses are views into this text, so the lesson holds on to it. Behind the
                // shared pointer the characters stay where they are when the lesson is moved into
                // `lab.lessons` or that vector grows.
                lesson.capture_text = text;
                lesson.captured = read_lesson_capture(*text);
                for (const CapturedTask& task : lesson.captured) responses += task.responses.size();
            }
        }
        lab.lessons.push_back(std::move(lesson));
        // Reports the running total over the lessons so far, not the count for this one, and does
        // so for lessons without captures too.
        if (progress) progress("responses read", responses);
    }
    return lab;
}

}  // namespace tarvo::tools::labreport
