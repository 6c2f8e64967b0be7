#pragma once
// A laboratory with empty pools, no tasks, no task lists and the panic
// messages recorded instead of shown.

#include <string>
#include <string_view>
#include <vector>

#include "common/machine/report.h"
#include "lesson/lesson_script.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "lesson/taskbase.h"
#include "player/directives/task_list.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::testing {

class ContentFixture : public LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        forget_lesson();
        machine::set_failure_reporter([this](std::string_view m) { reports.emplace_back(m); });
        player::set_panic_observer([this](std::string_view m) { reports.emplace_back(m); });
    }
    void TearDown() override {
        machine::set_failure_reporter({});
        player::set_panic_observer({});
        forget_lesson();
        LabFixture::TearDown();
    }
    static void forget_lesson() {
        player::clear_task_lists();
        player::release_tasks();
        player::pool_release_all();
    }

    // Loads a script given with "\n" line ends (written as they are).
    int load(std::string_view script) { return player::load_script_bytes(script); }

    static player::TaskRecord* task(std::string_view name) {
        for (player::TaskRecord* t = player::first_task(); t; t = t->next) {
            if (name == t->name) return t;
        }
        return nullptr;
    }
    static std::vector<std::string> task_names() {
        std::vector<std::string> names;
        for (player::TaskRecord* t = player::first_task(); t; t = t->next)
            names.emplace_back(t->name);
        return names;
    }
    static std::vector<std::string> texts(const player::TextLine* line) {
        std::vector<std::string> result;
        for (; line; line = line->next) result.emplace_back(line->text);
        return result;
    }
    static std::vector<std::string> patterns(const player::AnswerEntry* answer) {
        std::vector<std::string> result;
        for (; answer; answer = answer->next) result.emplace_back(answer->pattern);
        return result;
    }
    static std::vector<std::string> names_of(const std::vector<player::TaskRecord*>& tasks) {
        std::vector<std::string> names;
        for (const player::TaskRecord* t : tasks) names.emplace_back(t->name);
        return names;
    }
    static std::vector<std::string> index_names() {
        std::vector<std::string> names;
        for (player::TaskbaseEntry* e = player::taskbase_index(); e; e = e->next) {
            names.emplace_back(e->name);
        }
        return names;
    }

    // Leaves exactly `free_bytes` (at least 1) in the open block of `pool` (which has at
    // most one block) and no free entry in the block table, so the
    // allocation that does not fit the rest fails.
    void starve(player::Pool pool, std::size_t free_bytes) {
        std::size_t size = player::pool_block_sizes[player::pool_number(pool)];
        std::size_t used = player::pool_bytes_used(pool);
        if (size - used > free_bytes) player::pool_alloc(pool, size - used - free_bytes);
        while (player::pool_blocks_in_use() < player::block_table_size) {
            player::pool_alloc(37, 500);
        }
        reports.clear();
    }

    std::vector<std::string> reports;
};

}  // namespace tarvo::testing
