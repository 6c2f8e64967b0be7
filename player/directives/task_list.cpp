/*
 * Keeps the order in which a lesson's tasks run, as four linked lists held in one shared state.
 * build_task_list fills the run list and the reserve from the lesson's task chain. The lesson loop
 * then asks next_task for a task and hands it to finish_task or pass_task. INS, ADD and DEL look a
 * name up in the chain and then in the taskbase index, change the lists, and remember the
 * neighbour's name so that a range can walk on from it. The task numbers are adjusted along with
 * the lists: 0 marks a reserve task not yet used and -1 a task without a number.
 */
#include "player/directives/task_list.h"

#include <algorithm>

#include "lesson/panic.h"
#include "lesson/pools.h"
#include "lesson/script_lines.h"
#include "lesson/task_chain.h"
#include "lesson/taskbase.h"
#include "player/directives/task_list_state.h"

namespace tarvo::player {

// ---- List nodes ----

void NodeList::push_front(ListNode& node) {
    // In each list the first node's `link` points to the last node, while every other node's
    // `link` points to the one before it. A lone node therefore links to itself, and push_back
    // reaches the end without a walk.
    if (!first) {
        node.next = nullptr;
        node.link = &node;
    } else {
        node.next = first;
        // The link to the last node must be read from the old first node before that node's link
        // is turned into a back link. With A alone, pushing B gives B.link = A and A.link = B.
        node.link = first->link;
        first->link = &node;
    }
    first = &node;
}

// The node must not be in a list already, because its `next` and `link` are overwritten.
void NodeList::push_back(ListNode& node) {
    if (!first) {
        push_front(node);
        return;
    }
    ListNode* old_last = first->link;
    old_last->next = &node;
    node.next = nullptr;
    node.link = old_last;
    first->link = &node;
}

// Takes a node out of this list; the node must be in it, since its links are followed unchecked.
// The node itself is not freed, so callers can push it into another list.
void NodeList::unlink(ListNode& node) {
    if (&node == first) {
        ListNode* second = node.next;
        // The second node becomes the first and so inherits the link to the last node. If it is
        // the only one left, it links to itself.
        if (second) second->link = (node.link == second) ? second : node.link;
        first = second;
    } else {
        ListNode* previous = node.link;
        previous->next = node.next;
        if (node.next) {
            node.next->link = previous;
        } else {
            // The removed node was the last one, so the first node must now point to its
            // predecessor.
            first->link = previous;
        }
    }
    node.next = nullptr;
    node.link = nullptr;
}

// Compares record addresses, not names, and returns the node nearest the front when a task has
// more than one.
ListNode* NodeList::find(const TaskRecord* task) const {
    for (ListNode* node = first; node; node = node->next) {
        if (node->task == task) return node;
    }
    return nullptr;
}

TaskListState& task_lists() {
    static TaskListState state;
    return state;
}

namespace {

// A node for `task`; none after the out-of-memory panic screen with `code`.
ListNode* new_node(TaskRecord& task, std::string_view code) {
    // Nodes come from the pool that clear_task_lists releases as a whole, which is why no code
    // here frees a single node.
    ListNode* node = pool_new<ListNode>(task_list_pool);
    if (!node) {
        panic(out_of_memory_message(code));
        return nullptr;
    }
    node->task = &task;
    return node;
}

// A node for `task` at the back of `list`; false after a panic screen.
bool push_new_node(NodeList& list, TaskRecord& task, std::string_view code) {
    ListNode* node = new_node(task, code);
    if (!node) return false;
    list.push_back(*node);
    return true;
}

// The result is a snapshot in list order; later changes to the list do not show in it.
std::vector<TaskRecord*> tasks_of(const NodeList& list) {
    std::vector<TaskRecord*> tasks;
    for (ListNode* node = list.first; node; node = node->next) tasks.push_back(node->task);
    return tasks;
}

// Case is ignored here, so `END` and `End` count too, whereas the start task `0` and the names of
// lesson tasks are compared exactly.
bool is_end_name(std::string_view name) {
    return equals_ignoring_case(name, "end");
}

// Walking the new run list, numbered tasks get 1, 2, 3, ... and all others -1.
void renumber_run_list() {
    std::int16_t number = 0;
    for (ListNode* node = task_lists().run.first; node; node = node->next) {
        node->task->number = is_numbered(*node->task) ? ++number : -1;
    }
}

// The added list replaces the exhausted run list.
void take_over_added_list() {
    TaskListState& lists = task_lists();
    lists.run = lists.added;
    // The added list is emptied so that its tasks are not taken over a second time when the run
    // list next runs out.
    lists.added = NodeList{};
    renumber_run_list();
}

// A task inserted before `node`'s successors takes the number of the first
// numbered task after it and pushes the numbers from there up by one.
void number_inserted_task(ListNode& inserted) {
    TaskRecord& task = *inserted.task;
    // A task that already has a real number keeps it when it is scheduled again; only 0 and -1 are
    // replaced.
    if (task.number != 0 && task.number != -1) return;
    if (!is_numbered(task)) {
        task.number = -1;
        return;
    }
    // With no numbered task behind it, the inserted task gets 1. Otherwise, put before tasks 4 and
    // 5, it becomes 4 and they become 5 and 6.
    std::int16_t number = 1;
    for (ListNode* node = inserted.next; node; node = node->next) {
        if (is_numbered(*node->task) && node->task->number > 0) {
            number = node->task->number;
            break;
        }
    }
    task.number = number;
    for (ListNode* node = inserted.next; node; node = node->next) {
        if (node->task->number >= number) ++node->task->number;
    }
}

ListNode* next_numbered(ListNode* node) {
    while (node && !is_numbered(*node->task)) node = node->next;
    return node;
}

// After a numbered task left the run list: the rising run of numbers that
// followed it moves down by one. The walk stops where the numbers stop rising
// (tasks passed to the end keep theirs); unnumbered tasks are stepped over.
void close_number_gap(ListNode* following) {
    for (ListNode* node = next_numbered(following); node;) {
        ListNode* after = next_numbered(node->next);
        // Compared before the decrement, on the old numbers. If 3 was removed and 4, 5, 2 follow,
        // 4 becomes 3 and 5 becomes 4; the walk then stops because 2 is lower, and 2 stays.
        bool rising = after && node->task->number < after->task->number;
        --node->task->number;
        if (!rising) break;
        node = after;
    }
}

// Must run before the task is placed, because placing replaces the 0 tested here. The node stays
// in the reserve; only the count of unused tasks drops, and at most once per task, since the
// number is no longer 0 afterwards.
void unschedule_from_reserve(TaskRecord& task) {
    TaskListState& lists = task_lists();
    if (task.number == 0 && lists.reserve.holds(&task)) --lists.reserve_count;
}

bool place_before_current(TaskRecord& task, std::string_view code) {
    ListNode* node = new_node(task, code);
    if (!node) return false;
    task_lists().run.push_front(*node);
    number_inserted_task(*node);
    return true;
}

bool place_in_added_list(TaskRecord& task, std::string_view first_code,
                         std::string_view further_code) {
    // The code in the panic message depends on whether this is the first node of the added list.
    NodeList& added = task_lists().added;
    if (!push_new_node(added, task, added.empty() ? first_code : further_code)) return false;
    // The task no longer counts as unused, so RAND will not draw it again. Its real number is
    // given when the added list becomes the run list.
    if (task.number == 0) task.number = -1;
    return true;
}

// ---- Finding a task by name ----

enum class Neighbour {
    before,            // INS: the index follows the lesson's last task
    after,             // ADD: none after the lesson's last task
    after_into_index,  // DEL: the index's first entry after the lesson's last task
};

// How one directive searches: which neighbour it remembers and how it compares index names. Names
// in the lesson's own chain are matched exactly in every case.
struct NameSearch {
    Neighbour neighbour;
    bool index_ignores_case;
};
constexpr NameSearch insert_search{Neighbour::before, true};
constexpr NameSearch append_search{Neighbour::after, true};
constexpr NameSearch delete_search{Neighbour::after_into_index, false};

struct FoundTask {
    TaskRecord* task = nullptr;
    TaskbaseEntry* entry = nullptr;
    // Held as a copy of the name, so a range can go on from it after the entry it came from is
    // gone.
    std::optional<std::string> neighbour;

    std::string name() const { return task ? task->name : entry ? entry->name : ""; }
};

// A std::string must not be built from a null pointer, so null becomes an empty optional.
std::optional<std::string> name_of(const char* name) {
    return name ? std::optional<std::string>(name) : std::nullopt;
}

// The lesson's chain is searched before the index, and the first match wins. With chain A, B and
// index C, D, INS of C remembers B, DEL of B remembers C, and ADD of B remembers nothing. When
// nothing matches, the neighbour is empty too.
FoundTask find_task(std::string_view name, NameSearch search) {
    FoundTask found;
    TaskRecord* previous = nullptr;
    for (TaskRecord* task = first_task(); task; previous = task, task = task->next) {
        if (name != task->name) continue;
        found.task = task;
        if (search.neighbour == Neighbour::before) {
            found.neighbour = name_of(previous ? previous->name : nullptr);
        } else if (task->next) {
            found.neighbour = task->next->name;
        } else if (search.neighbour == Neighbour::after_into_index && taskbase_index()) {
            found.neighbour = taskbase_index()->name;
        }
        return found;
    }
    // Walking backwards from the first index entry leads into the lesson's chain, so the search
    // starts with the last task's name as predecessor.
    const char* before = last_task() ? last_task()->name : nullptr;
    for (TaskbaseEntry* entry = taskbase_index(); entry;
         before = entry->name, entry = entry->next) {
        bool same = search.index_ignores_case ? equals_ignoring_case(name, entry->name)
                                              : name == entry->name;
        if (!same) continue;
        found.entry = entry;
        if (search.neighbour == Neighbour::before) {
            found.neighbour = name_of(before);
        } else {
            found.neighbour = name_of(entry->next ? entry->next->name : nullptr);
        }
        return found;
    }
    return found;
}

// The name an operation works on: the one given, or the remembered one.
std::optional<std::string> wanted_name(std::optional<std::string_view> name,
                                       const std::optional<std::string>& remembered) {
    if (name) return std::string(*name);
    return remembered;
}

using NameOperation = std::optional<std::string> (*)(std::optional<std::string_view>);

std::size_t chain_and_index_length() {
    std::size_t length = 0;
    for (TaskRecord* task = first_task(); task; task = task->next) ++length;
    for (TaskbaseEntry* entry = taskbase_index(); entry; entry = entry->next) ++length;
    return length;
}

// Calls `operation` with `start`, then with the remembered neighbour until it
// has acted on `stop`. Names are looked up afresh at every step, so a chain
// that grows as taskbase tasks load could lead back to a task already acted
// on: the walk stops there, and in any case after as many steps as there are
// tasks.
void walk_range(NameOperation operation, const std::optional<std::string>& neighbour,
                std::string_view start, std::string_view stop) {
    // `neighbour` is a reference into the shared state, and each call of `operation` updates it.
    // That is what moves the walk on.
    std::optional<std::string> acted = operation(start);
    if (!acted || start == stop) return;
    std::vector<std::string> visited{*acted};
    for (std::size_t steps = chain_and_index_length(); steps > 0; --steps) {
        if (equals_ignoring_case(*acted, stop)) return;
        if (!neighbour) return;
        std::string next = *neighbour;
        bool seen = std::any_of(visited.begin(), visited.end(), [&](const std::string& name) {
            return equals_ignoring_case(name, next);
        });
        // Checked before the operation runs, so a task already acted on is not scheduled or
        // dropped twice.
        if (seen) return;
        acted = operation(std::nullopt);
        if (!acted) return;
        visited.push_back(*acted);
    }
}

// Schedules what a search found: its name, or none when nothing was found
// or a panic screen came up.
std::optional<std::string> schedule_found(const FoundTask& found,
                                          bool (*schedule_task)(TaskRecord&),
                                          bool (*schedule_entry)(TaskbaseEntry&)) {
    if (!found.task && !found.entry) return std::nullopt;
    // The name is copied first, so the result does not depend on what loading does to the entry.
    std::string name = found.name();
    bool scheduled = found.task ? schedule_task(*found.task) : schedule_entry(*found.entry);
    if (!scheduled) return std::nullopt;
    return name;
}

}  // namespace

// ---- Scheduling found tasks ----

bool insert_found_task(TaskRecord& task) {
    unschedule_from_reserve(task);
    return place_before_current(task, "TL4");
}

bool append_found_task(TaskRecord& task) {
    unschedule_from_reserve(task);
    return place_in_added_list(task, "TL5", "TL6");
}

bool insert_found_entry(TaskbaseEntry& entry) {
    // A zero offset marks an entry whose task is already loaded. Nothing is scheduled, but the
    // result is true, so a range walk carries on past it.
    if (entry.body_offset == 0) return true;
    TaskRecord* task = load_task(entry);
    return task && place_before_current(*task, "DB5");
}

bool append_found_entry(TaskbaseEntry& entry) {
    if (entry.body_offset == 0) return true;
    TaskRecord* task = load_task(entry);
    return task && place_in_added_list(*task, "DB6", "DB7");
}

// ---- The lesson loop ----

bool build_task_list(TaskRecord* first) {
    // Pool 5 is released by clear_task_lists at the end of the lesson.
    task_lists() = TaskListState{};
    // Forgets the end task of an earlier build; a lesson without a task named `end` then has none.
    set_end_task(nullptr);
    if (!first) return true;  // a script without tasks: nothing to run
    TaskListState& lists = task_lists();
    ListNode* run_node = new_node(*first, "TL1");
    if (!run_node) return false;
    // Both first nodes are allocated before the start is known. This one is used only if the run
    // starts later than the first task.
    ListNode* reserve_node = new_node(*first, "TL2");
    if (!reserve_node) return false;

    TaskRecord* start = first;
    for (TaskRecord* task = first; task; task = task->next) {
        if (std::string_view(task->name) == "0") {
            start = task;
            break;
        }
    }
    if (start != first) {
        lists.reserve.push_back(*reserve_node);
        // Begins at the second task because the first already has its node in the reserve.
        for (TaskRecord* task = first->next; task != start; task = task->next) {
            if (!push_new_node(lists.reserve, *task, "TL3")) return false;
        }
    }

    run_node->task = start;
    lists.run.push_back(*run_node);
    start->number = is_numbered(*start) ? 1 : 0;
    // Counting goes on from the start task: if that is unnumbered, the first numbered task after
    // it gets 1.
    std::int16_t number = start->number;
    TaskRecord* task = start->next;
    for (; task && !is_end_name(task->name); task = task->next) {
        if (!push_new_node(lists.run, *task, "TL3")) return false;
        task->number = is_numbered(*task) ? ++number : -1;
    }

    if (task) {
        set_end_task(task);
        if (task->next) {
            // Tasks after the end task replace the reserve gathered so far. With A, 0, B, end, C
            // the run list is 0, B and the reserve holds only C.
            lists.reserve = NodeList{};
            for (TaskRecord* spare = task->next; spare; spare = spare->next) {
                if (!push_new_node(lists.reserve, *spare, "TL3")) return false;
            }
        }
    }
    lists.reserve_count = static_cast<int>(tasks_of(lists.reserve).size());
    return true;
}

TaskRecord* next_task() {
    TaskListState& lists = task_lists();
    for (;;) {
        if (lists.run.empty()) {
            if (lists.added.empty()) return nullptr;
            take_over_added_list();
        }
        TaskRecord* task = lists.run.first->task;
        if ((task->options & TaskOption::REP) || !lists.done.holds(task)) return task;
        // A finished task without REP is dropped from the front and the loop looks again, moving
        // on to the added list if the run list is now empty.
        lists.run.unlink(*lists.run.first);
    }
}

void finish_task(TaskRecord* task) {
    TaskListState& lists = task_lists();
    // Searched for rather than taken from the front, since INS may have put other tasks before it
    // while it ran. If the run list was emptied meanwhile, nothing moves.
    ListNode* node = lists.run.find(task);
    if (!node) return;
    lists.run.unlink(*node);
    lists.done.push_front(*node);
}

// Only the order changes, not the numbers, so the numbers in the run list need not rise from front
// to back.
void pass_task() {
    NodeList& run = task_lists().run;
    if (run.empty() || run.has_one_node()) return;
    ListNode* current = run.first;
    run.unlink(*current);
    run.push_back(*current);
}

void pass_back() {
    NodeList& run = task_lists().run;
    if (run.empty() || run.has_one_node()) return;
    ListNode* last = run.last();
    run.unlink(*last);
    run.push_front(*last);
}

void clear_task_lists() {
    pool_release(task_list_pool);
    // The list heads point into the released pool, so they must be reset along with it.
    task_lists() = TaskListState{};
}

void empty_run_list() {
    task_lists().run = NodeList{};
}

// ---- INS, ADD, DEL ----

std::optional<std::string> insert_task(std::optional<std::string_view> name) {
    TaskListState& lists = task_lists();
    std::optional<std::string> wanted = wanted_name(name, lists.insert_neighbour);
    if (!wanted) return std::nullopt;
    // Tested before the search, so `end` empties the run list even if the lesson has a task of
    // that name.
    if (is_end_name(*wanted)) {
        empty_run_list();
        lists.insert_neighbour.reset();
        return wanted;
    }
    FoundTask found = find_task(*wanted, insert_search);
    // Stored even when the search failed; a following call without a name then does nothing.
    lists.insert_neighbour = found.neighbour;
    return schedule_found(found, insert_found_task, insert_found_entry);
}

std::optional<std::string> append_task(std::optional<std::string_view> name) {
    TaskListState& lists = task_lists();
    std::optional<std::string> wanted = wanted_name(name, lists.append_neighbour);
    if (!wanted) return std::nullopt;
    FoundTask found = find_task(*wanted, append_search);
    lists.append_neighbour = found.neighbour;
    return schedule_found(found, append_found_task, append_found_entry);
}

std::optional<std::string> delete_task(std::optional<std::string_view> name) {
    TaskListState& lists = task_lists();
    std::optional<std::string> wanted = wanted_name(name, lists.delete_neighbour);
    if (!wanted) return std::nullopt;
    FoundTask found = find_task(*wanted, delete_search);
    lists.delete_neighbour = found.neighbour;
    if (found.entry) {
        drop_taskbase_entry(*found.entry);
        return found.name();
    }
    if (!found.task) return std::nullopt;

    TaskRecord& task = *found.task;
    if (ListNode* node = lists.run.find(&task)) {
        if (!lists.run.has_one_node()) {
            // Read before the unlink, which clears `next`.
            ListNode* following = node->next;
            lists.run.unlink(*node);
            // Only a numbered task leaves a gap in the numbers.
            if (is_numbered(task)) close_number_gap(following);
            return found.name();
        }
        // The last node of the run list stays unless the added list can
        // take its place.
        if (!lists.added.empty()) {
            // The deleted task's lone node goes away because the whole run list is replaced.
            take_over_added_list();
            return found.name();
        }
    }
    if (ListNode* node = lists.added.find(&task)) {
        lists.added.unlink(*node);
        return found.name();
    }
    if (lists.reserve.holds(&task)) {
        if (task.number == 0) --lists.reserve_count;
        // Takes the task out of RAND's candidates. Its node stays in the reserve, and INS or ADD
        // can still schedule it by name.
        task.number = -1;
    }
    // The name is returned even if no list held the task, which lets a range continue beyond it.
    return found.name();
}

void insert_range(std::string_view from, std::string_view to) {
    // For B--D in a chain A, B, C, D this inserts D, then C, then B, each in front, and leaves B,
    // C, D at the head of the run list.
    walk_range(insert_task, task_lists().insert_neighbour, to, from);
}

void append_range(std::string_view from, std::string_view to) {
    walk_range(append_task, task_lists().append_neighbour, from, to);
}

void delete_range(std::string_view from, std::string_view to) {
    walk_range(delete_task, task_lists().delete_neighbour, from, to);
}

// ---- State ----

std::vector<TaskRecord*> run_list_tasks() {
    return tasks_of(task_lists().run);
}
std::vector<TaskRecord*> added_list_tasks() {
    return tasks_of(task_lists().added);
}
std::vector<TaskRecord*> done_list_tasks() {
    return tasks_of(task_lists().done);
}
std::vector<TaskRecord*> reserve_tasks() {
    return tasks_of(task_lists().reserve);
}
int reserve_count() {
    // A running count, not the list's length, because used tasks keep their reserve nodes.
    return task_lists().reserve_count;
}

}  // namespace tarvo::player
