// The pass mark through the lesson library's directive syntax: the keyword
// table, the argument characters and the number reading the player's
// scanner uses.
#include "tools/labreport/pass_mark.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/directive_syntax.h"
#include "lesson/script_lines.h"

namespace tarvo::tools::labreport {

namespace {

// The PASS setting and what SET does to it. SET's reading, as far as PASS
// goes: the first argument names the setting (a token that begins with
// PASS; no setting before PASS in the settings' order begins with P, and a
// function-key list or TIME names none), the next is its value, read as the
// player reads every setting's (set_setting_value). The pass-mark test
// checks these rules against the player's own score summaries.
constexpr std::int16_t default_pass_mark = 70;

// The next argument token of a directive, as the player's argument scanner
// reads it: blanks before it skipped (never past `>`), the token up to a
// separator or `>`, and one separator after it consumed.
std::string next_token(std::string_view& rest) {
    std::size_t at = 0;
    while (at < rest.size() && player::is_blank(rest[at])) ++at;
    std::string token;
    while (at < rest.size() && rest[at] != '>' && rest[at] != '\0' &&
           !player::is_separator(rest[at])) {
        if (token.size() < player::max_token_length) token += rest[at];
        ++at;
    }
    if (at < rest.size() && rest[at] != '>' && rest[at] != '\0') ++at;
    rest.remove_prefix(at);
    return token;
}

// A SET directive whose text starts at its keyword, carried out on `pass`.
void run_set(std::string_view keyword, int& pass) {
    std::string_view rest = keyword;
    next_token(rest);  // the keyword itself
    if (!next_token(rest).starts_with("PASS")) return;
    std::optional<player::SettingChange> change = player::set_setting_value(
        static_cast<std::int16_t>(pass), default_pass_mark, next_token(rest));
    if (change) pass = change->value;
}

// The SET directives of one text, in the order the player's scanner meets
// them: a `\` hides the next character, a recognised directive runs to its
// `>`, and an unrecognised `<` is shown as it stands.
void run_set_directives(std::string_view text, int set_slot, int& pass) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] != '<') continue;
        std::size_t keyword = player::keyword_start(text, i);
        int found = player::find_directive_slot(text.substr(keyword));
        if (found < 0) continue;
        if (found == set_slot) run_set(text.substr(keyword), pass);
        std::size_t close = text.find('>', keyword);
        if (close == std::string_view::npos) return;
        i = close;
    }
}

void run_lines(const player::TextLine* line, int set_slot, int& pass) {
    for (; line; line = line->next) {
        if (line->text) run_set_directives(line->text, set_slot, pass);
    }
}

bool is_end_name(const char* name) {
    return name && player::equals_ignoring_case(name, "end");
}

}  // namespace

int lesson_pass_mark(const player::TaskRecord* first) {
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
    int pass = default_pass_mark;
    for (const player::TaskRecord* task : run) {
        run_lines(task->directions, set_slot, pass);
        run_lines(task->texts, set_slot, pass);
        run_lines(task->questions, set_slot, pass);
    }
    return pass;
}

}  // namespace tarvo::tools::labreport
