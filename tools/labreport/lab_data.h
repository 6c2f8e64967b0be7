#pragma once
// What labreport reads of a laboratory tree: the roll book, the classes file,
// the permanent records, the lesson capture files and the lesson scripts.
// Reading only: nothing here opens a file for writing.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::tools::labreport {

// One response line of a lesson capture file; the texts lie in the file's
// text, which the lesson holds (a million responses make no copies).
struct Response {
    bool right = false;
    std::string_view student_id;
    std::string_view answer;
};

// One `#` section of a lesson capture file, responses in file order (sorted
// by answer, as capupdate writes them).
struct CapturedTask {
    std::string heading;  // the script's task line after `#`, as written
    std::string name;     // the loader's name of that heading
    std::vector<Response> responses;
};

// An answer line of the script: its pattern and first feedback line.
struct AnswerPattern {
    std::string pattern;
    std::string feedback;
};

struct ScriptTask {
    std::string name;
    // The question as the student sees it (its `?` lines joined, markup
    // left out), for telling tasks apart in the report.
    std::string question;
    std::uint16_t options = 0;
    std::vector<AnswerPattern> right;
    std::vector<AnswerPattern> wrong;
};

struct LessonScript {
    bool found = false;
    // The title the lesson menu shows (the script's first line when it begins
    // with `C`) as UTF-8, empty when it has none.
    std::string title;
    std::vector<ScriptTask> tasks;
    // The PASS setting the score summary uses (lesson_pass_mark).
    int pass_mark = 70;
};

struct BestResult {
    int score = 0;
    int tasks = 0;
};

struct Student {
    std::string id;
    std::string name;
    std::string class_directory;
    std::string class_code;
    // Lesson path (upper case) -> best result, from the permanent record.
    std::map<std::string, BestResult> best;
    // The lessons (paths, upper case) whose score summary said completed:
    // the player's log of the student. The record keeps the weighted score
    // cut to a whole number, so 2.5 of 4 at a pass mark of 60 shows there
    // as 2/4 while the summary said it passed.
    std::set<std::string> completed{};
};

struct ClassEntry {
    std::string name;
    std::string instructor;
    std::string code;
};

struct Lesson {
    std::string path;  // `\TARVO\LAB1\FRENCH`, upper case
    LessonScript script;
    // The lesson capture file's text, which `captured` points into.
    std::shared_ptr<const std::string> capture_text;
    std::vector<CapturedTask> captured;
    bool has_capture_file = false;
};

struct Lab {
    std::vector<ClassEntry> classes;
    std::vector<Student> students;  // roll book order
    std::vector<Lesson> lessons;    // by lesson path
    // The lessons asked for that the laboratory does not have.
    std::vector<std::string> missing_lessons;
    std::vector<std::string> warnings;
};

// Progress while reading: called with a short label and a count so far.
using ProgressFunction = void (*)(const char* what, std::size_t count);

// Reads the tree on the current drive. Lessons are those with a lesson
// capture file under `\tarvo\capture`, those a permanent record names, and
// every script in a class directory of the roll book; with `only` (lesson
// paths, upper case) just those, and the students' best results of just
// those.
Lab read_lab(ProgressFunction progress = nullptr, const std::vector<std::string>& only = {});

// The lesson capture file's text split into sections (DOS text, `\n` ends);
// the responses point into `text`, which must outlive them.
std::vector<CapturedTask> read_lesson_capture(std::string_view text);

// The script at `dos_path` through the player's own loader; `found` false when
// it cannot be read (the loader's message is added to `warnings`).
LessonScript read_lesson_script(const std::string& dos_path, std::vector<std::string>& warnings);

}  // namespace tarvo::tools::labreport
