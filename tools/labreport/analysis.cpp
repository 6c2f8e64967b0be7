// Item analysis, score distribution, re-judging and the class view.
#include "tools/labreport/analysis.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "common/machine/dos_names.h"
#include "common/records/recording_file.h"
#include "lesson/judging_options.h"
#include "lesson/match_answer.h"

namespace tarvo::tools::labreport {

namespace {

// Compares names exactly and returns the first match, so of two tasks with the same name the
// earlier one counts. The pointer leads into `script.tasks` and is good only while that vector
// stays unchanged.
const ScriptTask* find_task(const LessonScript& script, std::string_view name) {
    for (const ScriptTask& task : script.tasks) {
        if (task.name == name) return &task;
    }
    return nullptr;
}

void add_count(std::map<std::string, int, std::less<>>& counts, std::string_view answer,
               int count) {
    // The map's transparent comparison finds a string_view directly, so a std::string is built
    // only the first time an answer turns up, not for each run of it.
    auto found = counts.find(answer);
    if (found == counts.end()) found = counts.emplace(std::string(answer), 0).first;
    found->second += count;
}

// The map hands its answers over in alphabetical order and the stable sort keeps that order among
// equal counts, so the result is the same from run to run. Counts a:2, b:5, c:2 with `keep` 2 give
// b, a.
std::vector<AnswerCount> by_count(const std::map<std::string, int, std::less<>>& counts,
                                  std::size_t keep) {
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
        // Has to return here: an unmatched verdict has a null `fitted`, which the line after the
        // switch dereferences. `judge` sets it for both other judgements.
        case Judgement::unmatched: return "wrong (no pattern fits)";
    }
    text += " by " + verdict.fitted->pattern;
    if (!verdict.feedback().empty()) text += " => " + std::string(verdict.feedback());
    return text;
}

// The students who answered one task, each with whether any of their
// responses was judged wrong: an open-addressing table of the ids, since it
// is asked once for each of a lesson's million responses.
class StudentsOfTask {
public:
    // Makes the table a power of two at least twice `responses`: 10 responses give 32 slots, 1000
    // give 2048. A task cannot have more students than responses, so at least half the slots stay
    // empty, and that is what ends the probing in `add`.
    explicit StudentsOfTask(std::size_t responses) {
        std::size_t size = 16;
        while (size < responses * 2) size *= 2;
        slots_.assign(size, empty);
    }
    // Must not be called with more distinct ids than the count given to the constructor, or the
    // probe could run round a full table for ever. The ids are kept as views, so the text they
    // point into has to outlive the table.
    void add(std::string_view id, bool wrong) {
        std::size_t mask = slots_.size() - 1;
        // Masking replaces a modulo and works only because the size is a power of two. With 32
        // slots the mask is 31, and a probe leaving slot 31 goes on at slot 0.
        for (std::size_t at = std::hash<std::string_view>{}(id)&mask;; at = (at + 1) & mask) {
            if (slots_[at] == empty) {
                // A slot holds an index into `students_`, not the student, so the counts can be
                // taken from the dense vector without visiting empty slots.
                slots_[at] = static_cast<std::uint32_t>(students_.size());
                students_.push_back({id, wrong});
                return;
            }
            Student& student = students_[slots_[at]];
            if (student.id == id) {
                // Once set, the flag stays set: a later right response does not make the student
                // one who was never wrong.
                student.wrong |= wrong;
                return;
            }
        }
    }
    int count() const { return static_cast<int>(students_.size()); }
    int never_wrong() const {
        int never = 0;
        for (const Student& student : students_) never += !student.wrong;
        return never;
    }

private:
    static constexpr std::uint32_t empty = 0xFFFFFFFF;
    struct Student {
        std::string_view id;
        bool wrong = false;
    };
    std::vector<std::uint32_t> slots_;
    std::vector<Student> students_;
};

}  // namespace

bool is_marker(std::string_view answer) {
    return answer == "<GIVEUP>" || answer == "TIME EXPIRED" || answer == "<ENTER>" ||
           answer == "<PASSON>" || answer == "<PASSBACK>" || records::is_recorded_response(answer);
}

// Right patterns are tried before wrong ones, so an answer that fits both is right, and within
// each list the first fit supplies the feedback. The verdict points into `task`, which must
// outlive it.
Verdict judge(const ScriptTask& task, std::string_view answer, player::Edition edition) {
    player::JudgingOptions judging = player::judging_options(task.options, edition);
    for (const AnswerPattern& right : task.right) {
        if (player::match_answer(right.pattern, answer, judging)) return {Judgement::right, &right};
    }
    for (const AnswerPattern& wrong : task.wrong) {
        if (player::match_answer(wrong.pattern, answer, judging)) return {Judgement::wrong, &wrong};
    }
    return {};
}

// Judges an answer on its first request and returns the stored verdict afterwards. The reference
// stays valid while further answers are added, since an unordered_map does not move its elements
// when it rehashes.
const Verdict& ScriptJudge::TaskVerdicts::of(std::string_view answer) {
    auto found = verdicts_.find(answer);
    if (found == verdicts_.end())
        found = verdicts_.emplace(std::string(answer), judge(task_, answer, edition_)).first;
    return found->second;
}

// An empty optional is stored for a name the script lacks, so the script is searched once per name
// whether or not the task exists. The returned pointer stays good for the life of the ScriptJudge,
// as entries are not erased.
ScriptJudge::TaskVerdicts* ScriptJudge::task(const std::string& task_name) {
    auto [entry, added] = tasks_.try_emplace(task_name);
    if (added) {
        if (const ScriptTask* task = find_task(script_, task_name))
            entry->second.emplace(*task, edition_);
    }
    return entry->second ? &*entry->second : nullptr;
}

// Integer division drops the fraction, so 2 of 3 gives 66. The clamp keeps a score above the
// number of tasks at 100, which the score bands in `analyse_lesson` rely on.
int percent_of(const BestResult& result) {
    if (result.tasks <= 0) return 0;
    return std::clamp(result.score * 100 / result.tasks, 0, 100);
}

// With a mark of 70, 7 of 10 passes (700 >= 700) and 69 of 99 does not (6900 < 6930). Without the
// test on `tasks`, a result of 0 of 0 would pass, since 0 >= 0.
bool passed(const BestResult& result, int pass_mark) {
    return result.tasks > 0 && result.score * 100 >= result.tasks * pass_mark;
}

// Right and wrong counts come from the sign captured with each response; only the unmatched list
// depends on today's script. `judge` must have been made from this lesson's script, because the
// question is taken from `lesson.script` directly.
LessonAnalysis analyse_lesson(const Lesson& lesson, const std::vector<Student>& students,
                              const AnalysisOptions& options, ScriptJudge& judge) {
    LessonAnalysis analysis;
    analysis.path = lesson.path;
    analysis.title = lesson.script.title;
    analysis.script_found = lesson.script.found;
    analysis.has_capture_file = lesson.has_capture_file;
    analysis.pass_mark = lesson.script.pass_mark;

    for (const CapturedTask& captured : lesson.captured) {
        TaskAnalysis task;
        task.name = captured.name;
        task.heading = captured.heading;
        // Null when the script no longer has the task. Its responses are still counted, but its
        // unmatched list stays empty instead of naming every answer.
        ScriptJudge::TaskVerdicts* verdicts = judge.task(captured.name);
        task.in_script = verdicts != nullptr;
        if (const ScriptTask* in_script = find_task(lesson.script, captured.name))
            task.question = in_script->question;

        StudentsOfTask students(captured.responses.size());
        std::map<std::string, int, std::less<>> wrong_answers;
        std::map<std::string, int, std::less<>> unmatched;
        // capupdate keeps equal answers side by side, so each run of them
        // is counted and judged once.
        const std::vector<Response>& responses = captured.responses;
        // For cat+, cat-, cat-, dog+ the first run ends at 3 with 2 wrong, the second at 4 with
        // none. Equal answers that were not adjacent would only make more runs: the maps add them
        // up, so the totals would not change.
        for (std::size_t run = 0; run < responses.size();) {
            std::string_view answer = responses[run].answer;
            std::size_t end = run;
            int wrong_in_run = 0;
            for (; end < responses.size() && responses[end].answer == answer; ++end) {
                const Response& response = responses[end];
                students.add(response.student_id, !response.right);
                if (response.right)
                    ++task.right_responses;
                else
                    ++wrong_in_run;
            }
            int in_run = static_cast<int>(end - run);
            task.responses += in_run;
            if (wrong_in_run > 0) add_count(wrong_answers, answer, wrong_in_run);
            // Markers are counted among the wrong answers above but kept out of the unmatched
            // list, since no pattern is expected to fit them.
            if (verdicts && !is_marker(answer) &&
                verdicts->of(answer).judgement == Judgement::unmatched)
                add_count(unmatched, answer, in_run);
            run = end;
        }
        task.students = students.count();
        task.students_never_wrong = students.never_wrong();
        // A negative `top_wrong` becomes a huge size here, so nothing is cut off.
        task.top_wrong = by_count(wrong_answers, static_cast<std::size_t>(options.top_wrong));
        task.unmatched = by_count(unmatched, unmatched.size());
        analysis.tasks.push_back(std::move(task));
    }

    for (const Student& student : students) {
        auto best = student.best.find(lesson.path);
        // Only a recorded result makes a student count as scored. A lesson that stands in the log
        // alone adds neither to the scored nor to the passed.
        if (best == student.best.end()) continue;
        ++analysis.students_scored;
        // Passed as the summary said: by the record's score, or by the log
        // where the record's whole-number score falls just short.
        if (passed(best->second, analysis.pass_mark) || student.completed.count(lesson.path))
            ++analysis.students_passed;
        // 87 % falls in band 8. 100 % would give band 10, one past the end, so it is put in band 9
        // with 90 to 99 %.
        int band = std::min(percent_of(best->second) / 10, score_band_count - 1);
        ++analysis.score_bands[static_cast<std::size_t>(band)];
    }
    return analysis;
}

std::vector<RejudgeChange> rejudge(const Lesson& lesson, ScriptJudge& now, ScriptJudge* before) {
    std::vector<RejudgeChange> changes;
    for (const CapturedTask& captured : lesson.captured) {
        ScriptJudge::TaskVerdicts* verdicts_now = now.task(captured.name);
        // A task missing from either script has nothing to be compared with, so it yields no rows
        // at all, not rows saying that it was removed or added.
        if (!verdicts_now) continue;
        ScriptJudge::TaskVerdicts* verdicts_before = before ? before->task(captured.name) : nullptr;
        if (before && !verdicts_before) continue;

        // One row per answer and captured sign, counting its responses.
        std::map<std::pair<std::string, bool>, RejudgeChange> rows;
        // A count of 0 shows that the map has just created the row, because each call passes a
        // positive count. Later runs of the same answer then only add to it. The map's key puts
        // the rows in order of answer, those captured as wrong first.
        auto add = [&](std::string_view answer, bool right, int count, const std::string& was,
                       const Verdict& after) {
            RejudgeChange& row = rows[{std::string(answer), right}];
            if (row.count == 0)
                row = {lesson.path, captured.name, std::string(answer), 0, was, describe(after)};
            row.count += count;
        };
        const std::vector<Response>& responses = captured.responses;
        for (std::size_t run = 0; run < responses.size();) {
            std::string_view answer = responses[run].answer;
            std::size_t end = run;
            int right = 0;
            for (; end < responses.size() && responses[end].answer == answer; ++end)
                right += responses[end].right;
            int wrong = static_cast<int>(end - run) - right;
            // Moved on before any of the `continue` statements below; otherwise a marker or an
            // unchanged answer would be looked at for ever.
            run = end;
            if (is_marker(answer)) continue;
            const Verdict& after = verdicts_now->of(answer);
            if (verdicts_before) {
                const Verdict& old = verdicts_before->of(answer);
                // Another pattern giving the same judgement and feedback
                // changes nothing the student sees.
                if (old.judgement == after.judgement && old.feedback() == after.feedback())
                    continue;
                // With two scripts the captured sign does not decide whether there is a change, it
                // only splits the rows: 3 responses captured as wrong and 2 as right give two
                // rows, with counts 3 and 2.
                std::string was = describe(old);
                if (wrong > 0) add(answer, false, wrong, was, after);
                if (right > 0) add(answer, true, right, was, after);
            } else if (after.judgement == Judgement::right) {
                // With one script only the responses whose sign disagrees with the new judgement
                // are reported. An unmatched answer counts as wrong here, so one captured as wrong
                // that fits no pattern gives no row.
                if (wrong > 0) add(answer, false, wrong, "wrong", after);
            } else if (right > 0) {
                add(answer, true, right, "right", after);
            }
        }
        for (auto& [key, row] : rows) changes.push_back(std::move(row));
    }
    return changes;
}

// A class's lessons are those any member has a result for, plus those with a loadable script under
// a member's class directory. A class without students still gets a view, with empty lists.
std::vector<ClassView> class_views(const Lab& lab) {
    std::vector<ClassView> views;
    for (const ClassEntry& entry : lab.classes) {
        ClassView view{entry.name, entry.instructor, {}, {}, {}};
        std::set<std::string> lessons;
        std::vector<const Student*> members;
        for (const Student& student : lab.students) {
            if (student.class_code != entry.code) continue;
            members.push_back(&student);
            for (const auto& [path, result] : student.best) lessons.insert(path);
            // The closing backslash keeps `\TARVO\LAB1\` from also taking in the lessons of LAB10.
            // Upper case is needed because `read_lab` stores the paths it finds in upper case.
            std::string prefix =
                machine::to_upper_ascii("\\TARVO\\" + student.class_directory + "\\");
            for (const Lesson& lesson : lab.lessons) {
                if (lesson.script.found && lesson.path.rfind(prefix, 0) == 0)
                    lessons.insert(lesson.path);
            }
        }
        view.lessons.assign(lessons.begin(), lessons.end());
        for (const std::string& path : view.lessons) {
            // A path known only from a student's record may have no entry in `lab.lessons`. It
            // gets an empty title, so that `lesson_titles` stays in step with `lessons`.
            auto lesson = std::find_if(lab.lessons.begin(), lab.lessons.end(),
                                       [&](const Lesson& l) { return l.path == path; });
            view.lesson_titles.push_back(lesson != lab.lessons.end() ? lesson->script.title : "");
        }
        for (const Student* student : members) {
            ClassRow row{student->id, student->name, {}};
            // Goes through the lessons in the view's own order, so column n of each row belongs to
            // lesson n. An empty optional keeps a lesson not done apart from one done with 0 %.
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
