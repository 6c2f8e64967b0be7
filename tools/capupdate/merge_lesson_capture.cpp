// The new lesson capture file of one lesson.
#include <unordered_map>

#include "common/records/lesson_capture_file.h"
#include "tools/capupdate/capture_pass.h"

namespace tarvo::tools::capupdate {

namespace {

void add_line(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

void add_response(std::string& text, const Response& response,
                  const std::vector<std::string>& ids) {
    records::append_capture_record(text, response.correct, ids[response.id], response.answer);
    text += "\r\n";
}

// Old lines and new responses, both sorted by answer, merged; a new response
// goes before an old line with the same answer.
void add_section(std::string& text, std::string_view heading,
                 const std::vector<std::string>* old_lines, const CaptureTask* task,
                 const std::vector<std::string>& ids) {
    add_line(text, records::format_capture_heading(heading));
    static const std::vector<std::string> no_lines;
    static const std::vector<Response> no_responses;
    const std::vector<std::string>& lines = old_lines ? *old_lines : no_lines;
    const std::vector<Response>& responses = task ? task->responses : no_responses;
    auto line = lines.begin();
    auto response = responses.begin();
    while (line != lines.end() || response != responses.end()) {
        if (line == lines.end() ||
            (response != responses.end() &&
             records::capture_record_answer(*line).compare(response->answer) >= 0)) {
            add_response(text, *response++, ids);
        } else {
            add_line(text, *line++);
        }
    }
}

// Finds old sections by heading, each once, in file order.
class OldSectionIndex {
public:
    explicit OldSectionIndex(const std::vector<OldSection>& old) : used_(old.size(), false) {
        for (std::size_t i = old.size(); i-- > 0;) by_heading_[old[i].heading].push_back(i);
    }
    const OldSection* take(const std::vector<OldSection>& old, const std::string& heading) {
        auto found = by_heading_.find(heading);
        if (found == by_heading_.end() || found->second.empty()) return nullptr;
        std::size_t index = found->second.back();
        found->second.pop_back();
        used_[index] = true;
        return &old[index];
    }
    bool used(std::size_t index) const { return used_[index]; }

private:
    std::unordered_map<std::string, std::vector<std::size_t>>
        by_heading_;  // last entry first in file
    std::vector<bool> used_;
};

// Takes the captured task of a name, each once.
class TaskIndex {
public:
    explicit TaskIndex(const CaptureLesson& lesson)
        : lesson_(lesson), used_(lesson.tasks.size(), false) {}
    const CaptureTask* take(const std::string& name) {
        auto found = lesson_.task_of_name.find(name);
        if (found == lesson_.task_of_name.end() || used_[found->second]) return nullptr;
        used_[found->second] = true;
        return &lesson_.tasks[found->second];
    }
    bool used(std::size_t index) const { return used_[index]; }

private:
    const CaptureLesson& lesson_;
    std::vector<bool> used_;
};

}  // namespace

void merge_lesson_capture(const std::vector<ChainLink>& chain, const std::vector<OldSection>& old,
                          const CaptureLesson& lesson, const std::vector<std::string>& ids,
                          std::string& text) {
    OldSectionIndex old_sections(old);
    TaskIndex tasks(lesson);
    // The player records a task by the loader's name; the heading stays the
    // script's task line as written, which qtally looks for.
    for (const ChainLink& link : chain) {
        const OldSection* section = old_sections.take(old, link.heading);
        const CaptureTask* task = tasks.take(link.name);
        if (section || task)
            add_section(text, link.heading, section ? &section->lines : nullptr, task, ids);
    }
    // Nothing captured is lost: sections of tasks no longer in the script,
    // and tasks the script does not name (a taskbase's), follow.
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (!old_sections.used(i))
            add_section(text, old[i].heading, &old[i].lines, tasks.take(old[i].heading), ids);
    }
    for (std::size_t i = 0; i < lesson.tasks.size(); ++i) {
        if (!tasks.used(i)) add_section(text, lesson.tasks[i].name, nullptr, &lesson.tasks[i], ids);
    }
}

}  // namespace tarvo::tools::capupdate
