#include "tools/capupdate/capture_pass.h"

#include <algorithm>

#include "common/machine/dos_names.h"

namespace tarvo::tools::capupdate {

CaptureTask& CaptureLesson::task(std::string_view name) {
    auto [found, added] = task_of_name.try_emplace(std::string(name), tasks.size());
    if (added) tasks.push_back(CaptureTask{std::string(name), {}});
    return tasks[found->second];
}

void CaptureLesson::sort_responses() {
    for (CaptureTask& task : tasks) {
        std::sort(task.responses.begin(), task.responses.end(),
                  [](const Response& a, const Response& b) {
                      if (int order = a.answer.compare(b.answer); order != 0) return order < 0;
                      return a.arrival > b.arrival;
                  });
    }
}

std::size_t CapturePass::lesson(std::string_view lesson_path) {
    auto [found, added] = lesson_of_key.try_emplace(machine::to_upper_ascii(lesson_path), lessons.size());
    if (added) lessons.push_back(CaptureLesson{std::string(lesson_path), {}, {}, false, false});
    return found->second;
}

}  // namespace tarvo::tools::capupdate
