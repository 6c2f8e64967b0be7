#pragma once
// The lines of a script as lsncheck walks them, with their place in the file.

#include <string>
#include <string_view>
#include <vector>

#include "lesson/task_record.h"
#include "tools/lsncheck/lsncheck.h"

namespace tarvo::tools::lsncheck {

// One line as the player's loader reads it (at most 255 characters), trimmed.
struct CheckedLine {
    int line = 0;      // of the file
    int column = 1;    // where the piece starts: past 1 when a long line was split
    int indent = 0;    // characters trimmed from its start
    std::string text;  // trimmed
};

enum class ExampleKind { right, wrong, feedback };

struct ExampleAnswer {
    CheckedLine at;
    ExampleKind kind = ExampleKind::right;
    std::string answer;
    std::string feedback;  // for ExampleKind::feedback
};

// A place where the player writes text through the directive scanner.
enum class TextPlace { directions, text, question, feedback };

struct PlacedText {
    CheckedLine at;
    int offset = 0;  // of the text in the line
    std::string text;
    TextPlace place = TextPlace::text;
    int task = -1;  // index into ScriptModel::tasks; -1 in the header
};

struct CheckedAnswer {
    CheckedLine at;
    bool right = true;
};

struct CheckedTask {
    CheckedLine at;
    std::string name;
    bool has_question = false;
    std::vector<CheckedAnswer> answers;
    std::vector<ExampleAnswer> examples;
    // The player's own record of the task, from its loader.
    const player::TaskRecord* record = nullptr;
};

struct ScriptModel {
    std::vector<CheckedTask> tasks;
    std::vector<PlacedText> texts;
};

// Diagnostics gathered while checking one script.
class Findings {
public:
    void error(const CheckedLine& at, int offset, std::string text) {
        add(Severity::error, at, offset, std::move(text));
    }
    void warning(const CheckedLine& at, int offset, std::string text) {
        add(Severity::warning, at, offset, std::move(text));
    }
    void add(Severity severity, const CheckedLine& at, int offset, std::string text) {
        list.push_back({at.line, at.column + at.indent + offset, severity, std::move(text)});
    }
    std::vector<Diagnostic> list;
};

// Reads the lines, checks each one's own form (kinds, options, answer
// patterns, the 255-character limit) and builds the model of tasks and texts.
ScriptModel walk_script(std::string_view bytes, Findings& findings);

// The checks of answer patterns.
void check_pattern(const CheckedLine& at, int offset, std::string_view pattern, Findings& findings);

// The checks of option tokens on a task line or option line.
void check_option_tokens(const CheckedLine& at, int offset, std::string_view options,
                         Findings& findings);

// What is looked for beside the lesson.
struct LessonPlace {
    std::string directory;  // DOS path of the lesson's directory, with its drive
    player::Edition edition = player::Edition::general;
};

// The directives in the texts: keywords, closing `>`, task names of INS,
// ADD, DEL and RAND, GLUE and IM files, widths.
void check_texts(const ScriptModel& model, const LessonPlace& place, Findings& findings);

// The example answers judged with the player's matcher.
void check_examples(const ScriptModel& model, const LessonPlace& place, Findings& findings);

}  // namespace tarvo::tools::lsncheck
