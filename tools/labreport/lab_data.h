#pragma once
// What labreport reads of a laboratory tree: the roll book, the classes file,
// the permanent records, the lesson capture files and the lesson scripts.
// Reading only: nothing here opens a file for writing.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarvo::tools::labreport {

// One response line of a lesson capture file.
struct Response {
    bool right = false;
    std::string student_id;
    std::string answer;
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
    std::uint16_t options = 0;
    std::vector<AnswerPattern> right;
    std::vector<AnswerPattern> wrong;
};

struct LessonScript {
    bool found = false;
    std::vector<ScriptTask> tasks;
    // The first `SET PASS n` of the script, else the player's default.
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
};

struct ClassEntry {
    std::string name;
    std::string instructor;
    std::string code;
};

struct Lesson {
    std::string path;  // `\TARVO\LAB1\FRENCH`, upper case
    LessonScript script;
    std::vector<CapturedTask> captured;
    bool has_capture_file = false;
};

struct Lab {
    std::vector<ClassEntry> classes;
    std::vector<Student> students;  // roll book order
    std::vector<Lesson> lessons;    // by lesson path
    std::vector<std::string> warnings;
};

// Progress while reading: called with a short label and a count so far.
using ProgressFunction = void (*)(const char* what, std::size_t count);

// Reads the tree on the current drive. Lessons are those with a lesson
// capture file under `\tarvo\capture`, those a permanent record names, and
// every script in a class directory of the roll book.
Lab read_lab(ProgressFunction progress = nullptr);

// The lesson capture file's text split into sections (DOS text, `\n` ends).
std::vector<CapturedTask> read_lesson_capture(std::string_view text);

// The first `<SET PASS n>` of a script's text, or 70.
int script_pass_mark(std::string_view script_text);

// The script at `dos_path` through the player's own loader; `found` false when
// it cannot be read (the loader's message is added to `warnings`).
LessonScript read_lesson_script(const std::string& dos_path, std::vector<std::string>& warnings);

}  // namespace tarvo::tools::labreport
