// Item analysis, score distribution, re-judging and the class view.
#include "tools/labreport/analysis.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "player/exercise/judging_options.h"
#include "player/exercise/match_answer.h"

namespace tarvo::tools::labreport {

namespace {

const ScriptTask* find_task(const LessonScript& script, std::string_view name) {
    for (const ScriptTask& task : script.tasks) {
        if (task.name == name) return &task;
    }
    return nullptr;
}

std::vector<AnswerCount> by_count(const std::map<std::string, int>& counts, std::size_t keep) {
    std::vector<AnswerCount> sorted;
    sorted.reserve(counts.size());
    for (const auto& [answer, count] : counts) sorted.push_back({answer, count});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AnswerCount& a, const AnswerCount& b) { return a.count > b.count; });
    if (sorted.size() > keep) sorted.resize(keep);
    return sorted;
}

// Judges each distinct answer once: the sections hold equal answers side by
// side, and a class gives the same wrong answer many times.
class VerdictCache {
  public:
    VerdictCache(const ScriptTask& task, player::Edition edition) : task_(task), edition_(edition) {}
    const Verdict& of(const std::string& answer) {
        auto found = cache_.find(answer);
        if (found == cache_.end()) found = cache_.emplace(answer, judge(task_, answer, edition_)).first;
        return found->second;
    }

  private:
    const ScriptTask& task_;
    player::Edition edition_;
    std::unordered_map<std::string, Verdict> cache_;
};

std::string describe(const Verdict& verdict) {
    std::string text;
    switch (verdict.judgement) {
        case Judgement::right: text = "right"; break;
        case Judgement::wrong: text = "wrong"; break;
        case Judgement::unmatched: return "wrong (no pattern fits)";
    }
    text += " by " + verdict.pattern;
    if (!verdict.feedback.empty()) text += " => " + verdict.feedback;
    return text;
}

}  // namespace

bool is_marker(std::string_view answer) {
    return answer == "<GIVEUP>" || answer == "TIME EXPIRED" || answer == "<ENTER>" ||
           answer == "<PASSON>" || answer == "<PASSBACK>";
}

Verdict judge(const ScriptTask& task, std::string_view answer, player::Edition edition) {
    player::JudgingOptions judging = player::judging_options(task.options, edition);
    for (const AnswerPattern& right : task.right) {
        if (player::match_answer(right.pattern, answer, judging))
            return {Judgement::right, right.pattern, right.feedback};
    }
    for (const AnswerPattern& wrong : task.wrong) {
        if (player::match_answer(wrong.pattern, answer, judging))
            return {Judgement::wrong, wrong.pattern, wrong.feedback};
    }
    return {};
}

int percent_of(const BestResult& result) {
    if (result.tasks <= 0) return 0;
    return std::clamp(result.score * 100 / result.tasks, 0, 100);
}

bool passed(const BestResult& result, int pass_mark) {
    return result.tasks > 0 && result.score * 100 >= result.tasks * pass_mark;
}

LessonAnalysis analyse_lesson(const Lesson& lesson, const std::vector<Student>& students,
                              const AnalysisOptions& options) {
    LessonAnalysis analysis;
    analysis.path = lesson.path;
    analysis.script_found = lesson.script.found;
    analysis.has_capture_file = lesson.has_capture_file;
    analysis.pass_mark = lesson.script.pass_mark;

    for (const CapturedTask& captured : lesson.captured) {
        TaskAnalysis task;
        task.name = captured.name;
        task.heading = captured.heading;
        const ScriptTask* script_task = find_task(lesson.script, captured.name);
        task.in_script = script_task != nullptr;
        std::optional<VerdictCache> verdicts;
        if (script_task) verdicts.emplace(*script_task, options.edition);

        std::unordered_map<std::string_view, bool> wrong_by_student;
        std::map<std::string, int> wrong_answers;
        std::map<std::string, int> unmatched;
        for (const Response& response : captured.responses) {
            ++task.responses;
            auto [seen, first] = wrong_by_student.try_emplace(response.student_id, false);
            if (response.right) {
                ++task.right_responses;
            } else {
                seen->second = true;
                ++wrong_answers[response.answer];
            }
            if (verdicts && !is_marker(response.answer) &&
                verdicts->of(response.answer).judgement == Judgement::unmatched) {
                ++unmatched[response.answer];
            }
        }
        task.students = static_cast<int>(wrong_by_student.size());
        for (const auto& [id, wrong] : wrong_by_student) task.students_never_wrong += !wrong;
        task.top_wrong = by_count(wrong_answers, static_cast<std::size_t>(options.top_wrong));
        task.unmatched = by_count(unmatched, unmatched.size());
        analysis.tasks.push_back(std::move(task));
    }

    for (const Student& student : students) {
        auto best = student.best.find(lesson.path);
        if (best == student.best.end()) continue;
        ++analysis.students_scored;
        if (passed(best->second, analysis.pass_mark)) ++analysis.students_passed;
        int band = std::min(percent_of(best->second) / 10, score_band_count - 1);
        ++analysis.score_bands[static_cast<std::size_t>(band)];
    }
    return analysis;
}

std::vector<RejudgeChange> rejudge(const Lesson& lesson, const LessonScript& now,
                                   const LessonScript* before, const AnalysisOptions& options) {
    std::vector<RejudgeChange> changes;
    for (const CapturedTask& captured : lesson.captured) {
        const ScriptTask* now_task = find_task(now, captured.name);
        if (!now_task) continue;
        const ScriptTask* before_task = before ? find_task(*before, captured.name) : nullptr;
        if (before && !before_task) continue;
        VerdictCache now_verdicts(*now_task, options.edition);
        std::optional<VerdictCache> before_verdicts;
        if (before_task) before_verdicts.emplace(*before_task, options.edition);

        // One row per answer and captured sign, counting its responses.
        std::map<std::pair<std::string, bool>, RejudgeChange> rows;
        for (const Response& response : captured.responses) {
            if (is_marker(response.answer)) continue;
            const Verdict& after = now_verdicts.of(response.answer);
            std::string was;
            if (before_verdicts) {
                const Verdict& old = before_verdicts->of(response.answer);
                // Another pattern giving the same judgement and feedback
                // changes nothing the student sees.
                if (old.judgement == after.judgement && old.feedback == after.feedback) continue;
                was = describe(old);
            } else {
                bool right_now = after.judgement == Judgement::right;
                if (right_now == response.right) continue;
                was = response.right ? "right" : "wrong";
            }
            RejudgeChange& row = rows[{response.answer, response.right}];
            if (row.count == 0) row = {lesson.path, captured.name, response.answer, 0, was, describe(after)};
            ++row.count;
        }
        for (auto& [key, row] : rows) changes.push_back(std::move(row));
    }
    return changes;
}

std::vector<ClassView> class_views(const Lab& lab) {
    std::vector<ClassView> views;
    for (const ClassEntry& entry : lab.classes) {
        ClassView view{entry.name, entry.instructor, {}, {}};
        std::set<std::string> lessons;
        std::vector<const Student*> members;
        for (const Student& student : lab.students) {
            if (student.class_code != entry.code) continue;
            members.push_back(&student);
            for (const auto& [path, result] : student.best) lessons.insert(path);
            std::string prefix = "\\TARVO\\" + student.class_directory + "\\";
            for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (const Lesson& lesson : lab.lessons) {
                if (lesson.script.found && lesson.path.rfind(prefix, 0) == 0) lessons.insert(lesson.path);
            }
        }
        view.lessons.assign(lessons.begin(), lessons.end());
        for (const Student* student : members) {
            ClassRow row{student->id, student->name, {}};
            for (const std::string& lesson : view.lessons) {
                auto best = student->best.find(lesson);
                if (best == student->best.end()) row.best_percent.emplace_back();
                else row.best_percent.emplace_back(percent_of(best->second));
            }
            view.students.push_back(std::move(row));
        }
        views.push_back(std::move(view));
    }
    return views;
}

}  // namespace tarvo::tools::labreport
