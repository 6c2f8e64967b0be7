// The pass mark through the player's directive table and its SET handler.
#include "tools/labreport/pass_mark.h"

#include <string_view>
#include <vector>

#include "lesson/script_lines.h"
#include "player/directives/arguments.h"
#include "player/directives/directive_table.h"
#include "player/directives/lesson_settings.h"

namespace tarvo::tools::labreport {

namespace {

// The SET directives of one text, in the order put_text meets them: a `\`
// hides the next character, a recognised directive runs to its `>`, and an
// unrecognised `<` is shown as it stands.
void run_set_directives(std::string_view text, int set_slot) {
    const player::DirectiveTable& table = player::directive_table();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] != '<') continue;
        std::size_t keyword = player::keyword_start(text, i);
        int found = player::find_directive_slot(text.substr(keyword));
        if (found < 0) continue;
        std::size_t close = text.find('>', keyword);
        if (found == set_slot) {
            player::WindowRecord* window = nullptr;
            if (table[found].handler(window, text.substr(keyword)) ==
                player::DirectiveResult::not_handled) {
                continue;  // shown literally: scanning goes on after its `<`
            }
        }
        if (close == std::string_view::npos) return;
        i = close;
    }
}

void run_lines(const player::TextLine* line, int set_slot) {
    for (; line; line = line->next) {
        if (line->text) run_set_directives(line->text, set_slot);
    }
}

bool is_end_name(const char* name) {
    return name && player::equals_ignoring_case(name, "end");
}

}  // namespace

int lesson_pass_mark(const player::TaskRecord* first) {
    player::reset_lesson_settings();
    const int set_slot = player::find_directive_slot("SET");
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
    for (const player::TaskRecord* task : run) {
        run_lines(task->directions, set_slot);
        run_lines(task->texts, set_slot);
        run_lines(task->questions, set_slot);
    }
    int pass_mark = player::lesson_setting(player::SettingName::pass).value;
    player::reset_lesson_settings();
    return pass_mark;
}

}  // namespace tarvo::tools::labreport
