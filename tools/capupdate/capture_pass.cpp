/*
 * Groups captured responses by lesson and task, and sorts them for merging. A response's place is
 * found through lesson(), which gives an index, and then that lesson's task(). Both pair a vector
 * in first-met order with a map from name to index, so entries must not be moved or erased.
 * Starting a new pass keeps the lessons and their responses.
 */
#include "tools/capupdate/capture_pass.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "common/machine/dos_names.h"

namespace tarvo::tools::capupdate {

// The reference lasts only until another task is added, since push_back may move the vector.
CaptureTask& CaptureLesson::task(std::string_view name) {
    if (auto found = task_of_name.find(name); found != task_of_name.end())
        return tasks[found->second];
    task_of_name.emplace(std::string(name), tasks.size());
    tasks.push_back(CaptureTask{std::string(name), {}});
    return tasks.back();
}

namespace {

void sort_task(CaptureTask& task) {
    std::sort(task.responses.begin(), task.responses.end(),
              [](const Response& a, const Response& b) {
                  if (int order = a.answer.compare(b.answer); order != 0) return order < 0;
                  // Of two equal answers with arrivals 3 and 7, the one with 7 comes first.
                  return a.arrival > b.arrival;
              });
}

}  // namespace

void CaptureLesson::sort_responses() {
    for (CaptureTask& task : tasks) sort_task(task);
}

void sort_all_responses(std::vector<CaptureLesson>& lessons) {
    std::vector<CaptureTask*> tasks;
    std::size_t responses = 0;
    for (CaptureLesson& lesson : lessons) {
        for (CaptureTask& task : lesson.tasks) {
            tasks.push_back(&task);
            responses += task.responses.size();
        }
    }
    // Threads pay off only for a large pass; each takes the next task.
    constexpr std::size_t responses_per_thread = 50000;
    // 120000 responses give 120000 / 50000 + 1 = 3 threads, counting the caller.
    // hardware_concurrency() may return 0, hence the max.
    unsigned threads = std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 4,
                                              responses / responses_per_thread + 1});
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to one thread, so no task is sorted by two.
        for (std::size_t i; (i = next.fetch_add(1)) < tasks.size();) sort_task(*tasks[i]);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
}

std::size_t CapturePass::lesson(std::string_view lesson_path) {
    // The upper-case key joins spellings; lesson_path keeps the first one met.
    auto [found, added] =
        lesson_of_key.try_emplace(machine::to_upper_ascii(lesson_path), lessons.size());
    if (added) {
        lessons.push_back(CaptureLesson{.lesson_path = std::string(lesson_path)});
        in_pass.push_back(false);
    }
    if (!in_pass[found->second]) {
        in_pass[found->second] = true;
        pass_lessons.push_back(found->second);
    }
    return found->second;
}

void CapturePass::next_pass() {
    ++passes;
    for (std::size_t lesson : pass_lessons) in_pass[lesson] = false;
    pass_lessons.clear();
}

}  // namespace tarvo::tools::capupdate
