#pragma once
// Inside the task list: the list nodes and the module state, shared by the
// task-list files only.

#include <optional>
#include <string>
#include <string_view>

#include "lesson/task_record.h"
#include "lesson/taskbase.h"

namespace tarvo::player {

// In the first node of a list `link` refers to the last node (to itself when
// the list has one node); in every other node to the node before it. So the
// front, the back and unlinking any node are all a step away.
struct ListNode {
    TaskRecord* task = nullptr;
    ListNode* next = nullptr;
    ListNode* link = nullptr;
};

struct NodeList {
    ListNode* first = nullptr;

    bool empty() const { return first == nullptr; }
    bool has_one_node() const { return first && !first->next; }
    ListNode* last() const { return first ? first->link : nullptr; }
    void push_front(ListNode& node);
    void push_back(ListNode& node);
    void unlink(ListNode& node);
    // The first node (from the front) that refers to `task`, or nullptr.
    ListNode* find(const TaskRecord* task) const;
    bool holds(const TaskRecord* task) const { return find(task) != nullptr; }
};

struct TaskListState {
    NodeList run;
    NodeList added;
    NodeList done;
    NodeList reserve;
    int reserve_count = 0;
    // The neighbours remembered for walking ranges.
    std::optional<std::string> insert_neighbour;  // the task before the last one found
    std::optional<std::string> append_neighbour;  // the task after the last one found
    std::optional<std::string> delete_neighbour;  // the task after the last one found
};

TaskListState& task_lists();

// Scheduling a task once it has been found; false after a panic screen.
// The reserve count drops when an unused reserve task is scheduled.
bool insert_found_task(TaskRecord& task);
bool append_found_task(TaskRecord& task);
// The same for an index entry, which is loaded first (nothing happens for an
// entry already loaded or dropped).
bool insert_found_entry(TaskbaseEntry& entry);
bool append_found_entry(TaskbaseEntry& entry);

}  // namespace tarvo::player
