#pragma once
// The figures labreport shows: item analysis per task, the score
// distribution per lesson, the re-judging of captured answers and the class
// view. Pure computation over what lab_data read.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lesson/edition.h"
#include "tools/labreport/lab_data.h"

namespace tarvo::tools::labreport {

enum class Judgement { right, wrong, unmatched };

// What the player's judging would make of an answer under the task's options:
// the first right pattern that fits, else the first wrong one, else none.
struct Verdict {
    Judgement judgement = Judgement::unmatched;
    // The answer line that fitted, in the script judged (which outlives
    // the verdict); none when none fits.
    const AnswerPattern* fitted = nullptr;
    std::string_view feedback() const {
        return fitted ? std::string_view(fitted->feedback) : std::string_view();
    }
};
Verdict judge(const ScriptTask& task, std::string_view answer, player::Edition edition);

// Hashing that finds a std::string key by a string_view.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// The verdicts of one script's tasks, each distinct answer judged once and
// shared by the item analysis and the re-judging: a class gives the same
// answers many times.
class ScriptJudge {
public:
    // The verdicts of one task.
    class TaskVerdicts {
    public:
        explicit TaskVerdicts(const ScriptTask& task, player::Edition edition)
            : task_(task), edition_(edition) {}
        const Verdict& of(std::string_view answer);

    private:
        const ScriptTask& task_;
        player::Edition edition_;
        std::unordered_map<std::string, Verdict, TextHash, std::equal_to<>> verdicts_;
    };

    ScriptJudge(const LessonScript& script, player::Edition edition)
        : script_(script), edition_(edition) {}
    const LessonScript& script() const { return script_; }
    // None when the script has no task of that name.
    TaskVerdicts* task(const std::string& task_name);
    const Verdict* of(const std::string& task_name, std::string_view answer) {
        TaskVerdicts* verdicts = task(task_name);
        return verdicts ? &verdicts->of(answer) : nullptr;
    }

private:
    const LessonScript& script_;
    player::Edition edition_;
    std::unordered_map<std::string, std::optional<TaskVerdicts>> tasks_;
};

// The markers the player captures for responses that are not typed text.
bool is_marker(std::string_view answer);

struct AnswerCount {
    std::string answer;
    int count = 0;
};

struct TaskAnalysis {
    std::string name;
    std::string heading;
    std::string question;  // the task's question as shown, empty when unknown
    bool in_script = false;
    int responses = 0;
    int right_responses = 0;
    int students = 0;
    // Students none of whose responses to the task was judged wrong: for a
    // task run once, those right at the first try.
    int students_never_wrong = 0;
    std::vector<AnswerCount> top_wrong;  // most frequent wrong answers, markers included
    std::vector<AnswerCount> unmatched;  // typed answers no pattern of the task fits now
};

inline constexpr int score_band_count = 10;  // 0-9 %, 10-19 %, ... 90-100 %

struct LessonAnalysis {
    std::string path;
    std::string title;  // the lesson menu's title, empty when the script has none
    bool script_found = false;
    bool has_capture_file = false;
    int pass_mark = 70;
    std::vector<TaskAnalysis> tasks;
    int students_scored = 0;
    int students_passed = 0;
    std::array<int, score_band_count> score_bands{};
};

struct RejudgeChange {
    std::string lesson;
    std::string task;
    std::string answer;
    int count = 0;  // responses with this answer
    std::string before;
    std::string after;
};

struct ClassRow {
    std::string student_id;
    std::string student_name;
    // One per lesson of the class view: the best percentage, none when not done.
    std::vector<std::optional<int>> best_percent;
};
struct ClassView {
    std::string name;
    std::string instructor;
    std::vector<std::string> lessons;        // lesson paths
    std::vector<std::string> lesson_titles;  // their titles, empty where a script has none
    std::vector<ClassRow> students;
};

struct AnalysisOptions {
    player::Edition edition = player::Edition::general;
    int top_wrong = 5;
};

// The whole-part percentage of a result, 0 for a result without tasks.
int percent_of(const BestResult& result);
// The score summary's pass rule: score x 100 >= tasks x pass mark.
bool passed(const BestResult& result, int pass_mark);

// `judge` judges under the lesson's script as it is now.
LessonAnalysis analyse_lesson(const Lesson& lesson, const std::vector<Student>& students,
                              const AnalysisOptions& options, ScriptJudge& judge);

// Every captured answer whose judgement under `now` differs from the one it
// had: from its captured sign when `before` is none (right -> wrong, wrong ->
// right), otherwise from judging it under the `before` script too (a change
// of judgement or of feedback line). Markers are not re-judged.
std::vector<RejudgeChange> rejudge(const Lesson& lesson, ScriptJudge& now, ScriptJudge* before);

std::vector<ClassView> class_views(const Lab& lab);

}  // namespace tarvo::tools::labreport
