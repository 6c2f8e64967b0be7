// RAND: candidates and distinct random draws from the tick clock.
#include <algorithm>
#include <vector>

#include "common/machine/services.h"
#include "lesson/script_lines.h"
#include "lesson/taskbase.h"
#include "player/directives/task_list_directives.h"
#include "player/directives/task_list_state.h"

namespace tarvo::player {

namespace {

struct Candidate {
    TaskRecord* task = nullptr;      // an unused reserve task
    TaskbaseEntry* entry = nullptr;  // or an index entry not yet loaded
};

bool is_unused_reserve_task(const TaskRecord& task) {
    return task.number == 0;
}
bool is_unloaded(const TaskbaseEntry& entry) {
    return entry.body_offset != 0;
}

TaskbaseEntry* find_entry(std::string_view name) {
    for (TaskbaseEntry* entry = taskbase_index(); entry; entry = entry->next) {
        if (equals_ignoring_case(name, entry->name)) return entry;
    }
    return nullptr;
}

ListNode* find_reserve_node(std::string_view name) {
    for (ListNode* node = task_lists().reserve.first; node; node = node->next) {
        if (name == node->task->name) return node;
    }
    return nullptr;
}

// Index entries from `entry` on, up to and including the one named `to`.
void add_entries(TaskbaseEntry* entry, std::string_view to, std::vector<Candidate>& candidates) {
    for (; entry; entry = entry->next) {
        if (is_unloaded(*entry)) candidates.push_back({nullptr, entry});
        if (equals_ignoring_case(to, entry->name)) return;
    }
}

std::vector<Candidate> candidates_without_range(bool glue_only) {
    std::vector<Candidate> candidates;
    if (!glue_only) {
        for (ListNode* node = task_lists().reserve.first; node; node = node->next) {
            if (is_unused_reserve_task(*node->task)) candidates.push_back({node->task, nullptr});
        }
    }
    add_entries(taskbase_index(), {}, candidates);
    return candidates;
}

// From the task named `from` to the task named `to`: through the reserve,
// and on through the attached index when `to` is not in the reserve.
std::vector<Candidate> candidates_in_range(const TaskRange& range, bool glue_only) {
    std::vector<Candidate> candidates;
    ListNode* start = glue_only ? nullptr : find_reserve_node(range.from);
    if (start) {
        for (ListNode* node = start; node; node = node->next) {
            if (is_unused_reserve_task(*node->task)) candidates.push_back({node->task, nullptr});
            if (range.to == node->task->name) return candidates;
        }
        add_entries(taskbase_index(), range.to, candidates);
        return candidates;
    }
    // A range whose start is found nowhere has no candidates.
    add_entries(find_entry(range.from), range.to, candidates);
    return candidates;
}

// `wanted` distinct positions below `count`, in the order drawn. Each is the
// low 16 bits of the tick clock modulo the count, drawn again while it
// repeats an earlier one; a clock that stands still between reads (or reads
// faster than it ticks) would redraw the same value for ever, so after a few
// tries the next free position is taken instead.
std::vector<int> draw_positions(int wanted, int count) {
    constexpr int redraws = 16;
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    std::vector<int> drawn;
    auto draw = [count] { return static_cast<int>((machine::read_tick_clock() & 0xFFFF) % count); };
    while (static_cast<int>(drawn.size()) < wanted) {
        int position = draw();
        for (int attempt = 1; taken[position] && attempt < redraws; ++attempt) position = draw();
        while (taken[position]) position = (position + 1) % count;
        taken[position] = true;
        drawn.push_back(position);
    }
    return drawn;
}

void schedule(const Candidate& candidate, RandomTarget target) {
    if (candidate.task) {
        if (target == RandomTarget::insert) {
            insert_found_task(*candidate.task);
        } else {
            append_found_task(*candidate.task);
        }
    } else if (target == RandomTarget::insert) {
        insert_found_entry(*candidate.entry);
    } else {
        append_found_entry(*candidate.entry);
    }
}

}  // namespace

void schedule_random_tasks(const RandomRequest& request) {
    std::vector<Candidate> candidates = request.range
                                            ? candidates_in_range(*request.range, request.glue_only)
                                            : candidates_without_range(request.glue_only);
    if (candidates.empty() || request.count <= 0) return;
    int count = static_cast<int>(candidates.size());
    int wanted = std::min(request.count, count);
    for (int position : draw_positions(wanted, count))
        schedule(candidates[position], request.target);
}

}  // namespace tarvo::player
