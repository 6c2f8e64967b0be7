// Item analysis, score distribution, re-judging and the class view.
#include "tools/labreport/analysis.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "common/machine/dos_names.h"
#include "lesson/judging_options.h"
#include "lesson/match_answer.h"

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

const Verdict* ScriptJudge::of(const std::string& task_name, const std::string& answer) {
    auto [entry, added] = tasks_.try_emplace(task_name);
    if (added) entry->second.task = find_task(script_, task_name);
    TaskVerdicts& task = entry->second;
    if (!task.task) return nullptr;
    auto found = task.verdicts.find(answer);
    if (found == task.verdicts.end())
        found = task.verdicts.emplace(answer, judge(*task.task, answer, edition_)).first;
    return &found->second;
}

int percent_of(const BestResult& result) {
    if (result.tasks <= 0) return 0;
    return std::clamp(result.score * 100 / result.tasks, 0, 100);
}

bool passed(const BestResult& result, int pass_mark) {
    return result.tasks > 0 && result.score * 100 >= result.tasks * pass_mark;
}

LessonAnalysis analyse_lesson(const Lesson& lesson, const std::vector<Student>& students,
                              const AnalysisOptions& options, ScriptJudge& judge) {
    LessonAnalysis analysis;
    analysis.path = lesson.path;
    analysis.script_found = lesson.script.found;
    analysis.has_capture_file = lesson.has_capture_file;
    analysis.pass_mark = lesson.script.pass_mark;

    for (const CapturedTask& captured : lesson.captured) {
        TaskAnalysis task;
        task.name = captured.name;
        task.heading = captured.heading;
        task.in_script = find_task(lesson.script, captured.name) != nullptr;

        std::unordered_map<std::string_view, bool> wrong_by_student;
        std::map<std::string, int> wrong_answers;
        std::map<std::string, int> unmatched;
        // capupdate keeps equal answers side by side, so each run of them
        // is counted and judged once.
        const std::vector<Response>& responses = captured.responses;
        for (std::size_t run = 0; run < responses.size();) {
            const std::string& answer = responses[run].answer;
            std::size_t end = run;
            int wrong_in_run = 0;
            for (; end < responses.size() && responses[end].answer == answer; ++end) {
                const Response& response = responses[end];
                auto [seen, first] = wrong_by_student.try_emplace(response.student_id, false);
                if (response.right) {
                    ++task.right_responses;
                } else {
                    seen->second = true;
                    ++wrong_in_run;
                }
            }
            int in_run = static_cast<int>(end - run);
            task.responses += in_run;
            if (wrong_in_run > 0) wrong_answers[answer] += wrong_in_run;
            if (task.in_script && !is_marker(answer)) {
                const Verdict* verdict = judge.of(captured.name, answer);
                if (verdict && verdict->judgement == Judgement::unmatched)
                    unmatched[answer] += in_run;
            }
            run = end;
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

std::vector<RejudgeChange> rejudge(const Lesson& lesson, ScriptJudge& now, ScriptJudge* before) {
    std::vector<RejudgeChange> changes;
    for (const CapturedTask& captured : lesson.captured) {
        if (!find_task(now.script(), captured.name)) continue;
        if (before && !find_task(before->script(), captured.name)) continue;

        // One row per answer and captured sign, counting its responses.
        std::map<std::pair<std::string, bool>, RejudgeChange> rows;
        for (const Response& response : captured.responses) {
            if (is_marker(response.answer)) continue;
            const Verdict& after = *now.of(captured.name, response.answer);
            std::string was;
            if (before) {
                const Verdict& old = *before->of(captured.name, response.answer);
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
            if (row.count == 0)
                row = {lesson.path, captured.name, response.answer, 0, was, describe(after)};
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
            std::string prefix =
                machine::to_upper_ascii("\\TARVO\\" + student.class_directory + "\\");
            for (const Lesson& lesson : lab.lessons) {
                if (lesson.script.found && lesson.path.rfind(prefix, 0) == 0)
                    lessons.insert(lesson.path);
            }
        }
        view.lessons.assign(lessons.begin(), lessons.end());
        for (const Student* student : members) {
            ClassRow row{student->id, student->name, {}};
            for (const std::string& lesson : view.lessons) {
                auto best = student->best.find(lesson);
                if (best == student->best.end())
                    row.best_percent.emplace_back();
                else
                    row.best_percent.emplace_back(percent_of(best->second));
            }
            view.students.push_back(std::move(row));
        }
        views.push_back(std::move(view));
    }
    return views;
}

}  // namespace tarvo::tools::labreport
