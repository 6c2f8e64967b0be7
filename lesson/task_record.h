#pragma once
// The in-memory form of a lesson's tasks. Every record, name, line and answer
// lives in pool 4 and is released with the lesson, so all of them are plain
// trivially destructible records joined by singly linked lists.

#include <cstdint>

namespace tarvo::player {

// The 16-bit judging options word of a task.
using TaskOptions = std::uint16_t;

// The option bits, named by the keywords that set them.
struct TaskOption {
    static constexpr TaskOptions SCO = 0x0001;   // scored and numbered
    static constexpr TaskOptions REP = 0x0002;   // offered again after it was done
    static constexpr TaskOptions SHO = 0x0004;   // show the right answers on giving up
    static constexpr TaskOptions PAS = 0x0008;   // may be passed forward or back
    static constexpr TaskOptions D = 0x0010;     // feedback into the D window
    static constexpr TaskOptions CAP = 0x0020;   // capitalisation counts
    static constexpr TaskOptions BLA = 0x0040;   // clear the question window first
    static constexpr TaskOptions ACC = 0x0080;   // accents count
    static constexpr TaskOptions PUN = 0x0100;   // punctuation counts
    static constexpr TaskOptions PRA = 0x0200;   // praise or censure phrases
    static constexpr TaskOptions COMP = 0x0400;  // composed layout
    static constexpr TaskOptions ALL = 0x0800;   // all (or all-count) right answers needed
    static constexpr TaskOptions POS = 0x1000;   // no effect in the player
    static constexpr TaskOptions LTOR = 0x2000;  // typed left to right
    static constexpr TaskOptions LEN = 0x4000;   // answer field limited to the longest answer
    static constexpr TaskOptions GIVE = 0x8000;  // giving up allowed
};

// The options word every script starts with.
inline constexpr TaskOptions default_task_options = 0xA3BD;

struct TextLine {
    char* text = nullptr;
    TextLine* next = nullptr;
};

struct AnswerEntry {
    char* pattern = nullptr;
    // The text after the separator first, then the `&` lines in file order.
    TextLine* feedback = nullptr;
    // Set by the task run loop for right answers already given in ALL tasks.
    std::int16_t given = 0;
    AnswerEntry* next = nullptr;
};

struct TaskRecord {
    char* name = nullptr;
    TaskOptions options = 0;
    // Question number: 0 after loading, set by the task list.
    std::int16_t number = 0;
    std::int16_t max_attempts = -1;  // -1: no limit
    std::int16_t give_count = 1;     // attempts before giving up is allowed
    std::int16_t all_count = -1;     // ALL tasks: -1 every right answer, n > 0 n of them
    TextLine* directions = nullptr;
    TextLine* texts = nullptr;
    TextLine* questions = nullptr;
    AnswerEntry* right_answers = nullptr;
    AnswerEntry* wrong_answers = nullptr;
    // The next task in load order; taskbase tasks loaded later are appended.
    TaskRecord* next = nullptr;
};

// A numbered task has right answers and is scored: it carries a question number.
inline bool is_numbered(const TaskRecord& task) {
    return task.right_answers != nullptr && (task.options & TaskOption::SCO) != 0;
}

}  // namespace tarvo::player
