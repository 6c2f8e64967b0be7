#pragma once
// A lesson as a value: loading a script (from a file or its bytes, for an
// edition) gives a Lesson that owns the tasks read and their storage, and
// dropping it releases them. The player runs one; the authors' tools and
// labreport hold one while they look at its tasks.
//
// The storage is the player's numbered pools (pool 4 for the tasks, 51 for
// the taskbase indexes), whose block table, limits and "NO MEMORY BLOCK"
// lessons and authors can see; so there is one task chain and one lesson is
// loaded at a time. Loading another lesson, or releasing the tasks by other
// means (the player's reset), takes the chain from the value: it then
// releases nothing.

#include <cstdint>
#include <string_view>

#include "lesson/edition.h"
#include "lesson/panic.h"
#include "lesson/task_record.h"

namespace tarvo::player {

struct LessonLoadOptions {
    Edition edition = Edition::general;
    // Empty: a failure is shown on the panic screen (the player). Set: the
    // failure's message is handed here instead (the tools).
    PanicObserver report;
};

class Lesson {
public:
    // No lesson: no tasks.
    Lesson() = default;
    [[nodiscard]] static Lesson load(std::string_view dos_path, const LessonLoadOptions& options);
    [[nodiscard]] static Lesson from_bytes(std::string_view bytes,
                                           const LessonLoadOptions& options);

    Lesson(Lesson&& other) noexcept;
    Lesson& operator=(Lesson&& other) noexcept;
    Lesson(const Lesson&) = delete;
    Lesson& operator=(const Lesson&) = delete;
    ~Lesson();

    // Whether the script was read to its end; the tasks read before a
    // failure are kept either way.
    bool complete() const { return complete_; }
    // Whether the header had a line beginning with `LOG`.
    bool log_answers() const { return log_answers_; }

    // The tasks in file order, then the taskbase tasks attached since; and
    // the task run after the task list is exhausted, or none.
    TaskRecord* first_task() const;
    TaskRecord* end_task() const;

    // Whether this value still holds the task chain.
    bool holds_tasks() const;

private:
    Lesson(bool complete, bool log_answers, std::uint64_t load);
    void release();

    bool complete_ = false;
    bool log_answers_ = false;
    std::uint64_t load_ = 0;  // the chain generation it holds; 0: none (moved from)
};

}  // namespace tarvo::player
