/*
 * Ties a Lesson to the single global task chain through a generation number. A load stores the
 * number the loader left, and every later load or release raises it. An older value then sees a
 * mismatch, returns null tasks and releases nothing.
 */
#include "lesson/lesson.h"

#include <utility>

#include "lesson/lesson_script.h"
#include "lesson/task_chain.h"

namespace tarvo::player {

namespace {

// The edition and the failure report of one load, for its length.
class LoadReporting {
public:
    explicit LoadReporting(const LessonLoadOptions& options) : observed_(bool(options.report)) {
        set_current_edition(options.edition);
        if (observed_) set_panic_observer(options.report);
    }
    ~LoadReporting() {
        if (observed_) set_panic_observer({});
    }
    LoadReporting(const LoadReporting&) = delete;
    LoadReporting& operator=(const LoadReporting&) = delete;

private:
    bool observed_;
};

}  // namespace

Lesson::Lesson(bool complete, bool log_answers, std::uint64_t load)
    : complete_(complete), log_answers_(log_answers), load_(load) {}

Lesson Lesson::load(std::string_view dos_path, const LessonLoadOptions& options) {
    LoadReporting reporting(options);
    // Must come before the return line, which reads the log flag and generation this load leaves,
    // also after a failure.
    bool complete = load_script(dos_path);
    return Lesson(complete, script_log_answers(), task_chain_generation());
}

Lesson Lesson::from_bytes(std::string_view bytes, const LessonLoadOptions& options) {
    LoadReporting reporting(options);
    bool complete = load_script_bytes(bytes);
    return Lesson(complete, script_log_answers(), task_chain_generation());
}

// The source drops to 0, which no load leaves, so only one value releases the chain.
Lesson::Lesson(Lesson&& other) noexcept
    : complete_(other.complete_),
      log_answers_(other.log_answers_),
      load_(std::exchange(other.load_, 0)) {}

Lesson& Lesson::operator=(Lesson&& other) noexcept {
    if (this != &other) {
        // In `lesson = Lesson::load(...)` the new load has already run: with 1 held here and the
        // count now 2, this releases nothing and the new tasks survive.
        release();
        complete_ = other.complete_;
        log_answers_ = other.log_answers_;
        load_ = std::exchange(other.load_, 0);
    }
    return *this;
}

Lesson::~Lesson() {
    release();
}

bool Lesson::holds_tasks() const {
    return load_ != 0 && load_ == task_chain_generation();
}

void Lesson::release() {
    if (holds_tasks()) release_tasks();
    load_ = 0;
}

TaskRecord* Lesson::first_task() const {
    return holds_tasks() ? player::first_task() : nullptr;
}

TaskRecord* Lesson::end_task() const {
    return holds_tasks() ? player::end_task() : nullptr;
}

}  // namespace tarvo::player
