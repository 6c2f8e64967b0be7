/*
 * Turns the argument tokens of the task-list directives into calls on the task list and the
 * taskbase. INS, ADD and DEL share one path: tokens are trimmed, empty ones are dropped, and each
 * remaining name goes to a single-task or a range operation. RAND's tokens are first parsed into a
 * request, and GLUE's file name is joined to a path.
 */
#include "player/directives/task_list_directives.h"

#include <algorithm>

#include "lesson/script_lines.h"
#include "lesson/taskbase.h"
#include "player/directives/task_list.h"

namespace tarvo::player {

namespace {

// Blanks around names are removed; empty tokens name nothing.
std::vector<std::string_view> names_of(const std::vector<std::string>& tokens) {
    // The views point into `tokens`, which must outlive the result.
    std::vector<std::string_view> names;
    for (const std::string& token : tokens) {
        std::string_view name = trim(token);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

// Digits only: a sign or an empty token is no count.
bool is_count(std::string_view token) {
    return !token.empty() &&
           std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int read_count(std::string_view token) {
    int count = 0;
    // Capping at 32767 after each digit keeps the product from overflowing: 99999 reaches 9999,
    // then 99999, and is cut to 32767. The token must have passed is_count.
    for (char c : token) count = std::min(count * 10 + (c - '0'), 0x7FFF);
    return count;
}

using OneTask = std::optional<std::string> (*)(std::optional<std::string_view> name);
using TaskSpan = void (*)(std::string_view from, std::string_view to);

// A name is one task, or a range `from--to`.
void act_on(std::string_view name, OneTask one, TaskSpan range) {
    if (auto found = parse_task_range(name)) {
        range(found->from, found->to);
    } else {
        one(name);
    }
}

}  // namespace

std::optional<TaskRange> parse_task_range(std::string_view token) {
    // The first `--` splits the token, so `a--b--c` runs from `a` to `b--c`. Either side may be
    // empty.
    std::size_t joint = token.find("--");
    if (joint == std::string_view::npos) return std::nullopt;
    return TaskRange{std::string(trim(token.substr(0, joint))),
                     std::string(trim(token.substr(joint + 2)))};
}

void insert_tasks(const std::vector<std::string>& tokens) {
    // Right to left: each task goes before the current one, so the first
    // written ends up first.
    std::vector<std::string_view> names = names_of(tokens);
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        act_on(*name, insert_task, insert_range);
    }
}

void append_tasks(const std::vector<std::string>& tokens) {
    for (std::string_view name : names_of(tokens)) act_on(name, append_task, append_range);
}

void delete_tasks(const std::vector<std::string>& tokens) {
    for (std::string_view name : names_of(tokens)) act_on(name, delete_task, delete_range);
}

// The order of arguments is fixed: `3 INS GLUE a--b` asks for three tasks, inserted, from the
// index only, between a and b.
std::optional<RandomRequest> parse_random_request(const std::vector<std::string>& tokens) {
    std::vector<std::string_view> args = names_of(tokens);
    std::size_t next = 0;
    RandomRequest request;
    if (next < args.size() && is_count(args[next])) request.count = read_count(args[next++]);
    if (next >= args.size()) return std::nullopt;
    // Any word starting with INS is accepted, but ADD must match whole; both in capitals.
    if (args[next].substr(0, 3) == "INS") {
        request.target = RandomTarget::insert;
    } else if (args[next] == "ADD") {
        request.target = RandomTarget::append;
    } else {
        return std::nullopt;
    }
    ++next;
    if (next < args.size() && args[next] == "GLUE") {
        request.glue_only = true;
        ++next;
    }
    // A token without `--` leaves the range empty, and later tokens are ignored.
    if (next < args.size()) request.range = parse_task_range(args[next]);
    return request;
}

bool random_tasks(const std::vector<std::string>& tokens) {
    std::optional<RandomRequest> request = parse_random_request(tokens);
    if (!request) return false;
    schedule_random_tasks(*request);
    return true;
}

bool glue_taskbase(std::string_view drive, std::string_view directory, std::string_view file_name) {
    file_name = trim(file_name);
    if (file_name.empty()) return false;
    // `C:`, `\LESSONS` and `EXTRA` give `C:\LESSONS\EXTRA`; only the file name is trimmed.
    std::string path = std::string(drive) + std::string(directory) + "\\" + std::string(file_name);
    return attach_taskbase(path);
}

void unglue_taskbases() {
    detach_taskbases();
}

}  // namespace tarvo::player
