#pragma once
// One task of a lesson run on the test machine, and the responses it
// captured as "task:text:right" lines.

#include <string>
#include <string_view>
#include <vector>

#include "player/exercise/run_task.h"
#include "player/recorder/capture_list.h"
#include "tests/harness/lesson_fixture.h"

namespace tarvo::testing {

class TaskRunFixture : public LessonFixture {
protected:
    // Feedback in the question window and no praise, so nothing pops up.
    static constexpr std::string_view header = "LOG\n@ <NOD> <NOPR>\n";

    player::TaskOutcome run_first(std::string_view tasks) {
        player::TaskRecord* task = open(std::string(header) + std::string(tasks));
        EXPECT_NE(task, nullptr);
        player::TaskOutcome outcome =
            task ? player::run_task(session, *task) : player::TaskOutcome();
        EXPECT_TRUE(machine_.keyboard->used_up()) << "keys were left over";
        return outcome;
    }
    static std::vector<std::string> captures() {
        std::vector<std::string> seen;
        for (const player::CapturedAnswerText& c : player::captured_answers()) {
            seen.push_back(c.task_name + ":" + c.text + ":" + std::to_string(c.right));
        }
        return seen;
    }
};

}  // namespace tarvo::testing
