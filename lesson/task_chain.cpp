/*
 * Keeps one program-wide linked list of tasks that it does not own, with a tail pointer so
 * appending needs no walk, plus a separately set end task.
 */
#include "lesson/task_chain.h"

namespace tarvo::player {

namespace {

struct TaskChain {
    TaskRecord* first = nullptr;
    TaskRecord* last = nullptr;
    TaskRecord* end = nullptr;
};

TaskChain& chain() {
    static TaskChain state;
    return state;
}

}  // namespace

TaskRecord* first_task() {
    return chain().first;
}
TaskRecord* last_task() {
    return chain().last;
}

void append_to_task_chain(TaskRecord& task) {
    // The task must not already be in the chain, or clearing its link would cut off those after
    // it.
    task.next = nullptr;
    if (chain().last) {
        chain().last->next = &task;
    } else {
        chain().first = &task;
    }
    chain().last = &task;
}

TaskRecord* end_task() {
    return chain().end;
}
void set_end_task(TaskRecord* task) {
    chain().end = task;
}

void reset_task_chain() {
    chain() = TaskChain{};
}

}  // namespace tarvo::player
