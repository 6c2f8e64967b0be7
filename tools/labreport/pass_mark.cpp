// The pass mark through the lesson library's reading of SET and its setting
// table, as the player reads them.
#include "tools/labreport/pass_mark.h"

#include <optional>
#include <string_view>
#include <vector>

#include "lesson/directive_syntax.h"
#include "lesson/script_lines.h"
#include "lesson/set_directives.h"
#include "lesson/setting_table.h"

namespace tarvo::tools::labreport {

namespace {

bool is_end_name(const char* name) {
    return name && player::equals_ignoring_case(name, "end");
}

// The SETs of PASS in `lines` carried out on `pass`, each value read as the
// player reads every setting's (set_setting_value).
void run_pass_settings(const player::TextLine* lines, int& pass) {
    for (const player::SettingAssignment& set : player::setting_assignments(lines)) {
        if (set.name != player::SettingName::pass) continue;
        std::optional<player::SettingChange> change = player::set_setting_value(
            static_cast<std::int16_t>(pass), player::setting_default(set.name), set.value);
        if (change) pass = change->value;
    }
}

}  // namespace

int lesson_pass_mark(const player::TaskRecord* first) {
    std::vector<const player::TaskRecord*> run;
    const player::TaskRecord* start = first;
    for (const player::TaskRecord* task = first; task; task = task->next) {
        if (task->name && std::string_view(task->name) == "0") {
            start = task;
            break;
        }
    }
    if (start) {
        run.push_back(start);
        const player::TaskRecord* task = start->next;
        for (; task && !is_end_name(task->name); task = task->next) run.push_back(task);
        if (task) run.push_back(task);  // the end task runs after the others
    }
    int pass = player::setting_default(player::SettingName::pass);
    for (const player::TaskRecord* task : run) {
        run_pass_settings(task->directions, pass);
        run_pass_settings(task->texts, pass);
        run_pass_settings(task->questions, pass);
    }
    return pass;
}

}  // namespace tarvo::tools::labreport
