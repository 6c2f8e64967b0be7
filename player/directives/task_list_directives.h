#pragma once
// What the task-list directives do once their arguments are read: INS, ADD,
// DEL, RAND, GLUE and UNG. The directive handlers read the argument tokens
// and call these. A false result makes the directive not handled.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::player {

// A token `from--to` names a range; any other token one task.
struct TaskRange {
    std::string from;
    std::string to;
};
std::optional<TaskRange> parse_task_range(std::string_view token);

// INS: the named tasks and ranges run next, in the order written.
void insert_tasks(const std::vector<std::string>& tokens);
// ADD: the named tasks and ranges are appended to the added list.
void append_tasks(const std::vector<std::string>& tokens);
// DEL: the named tasks and ranges are dropped.
void delete_tasks(const std::vector<std::string>& tokens);

enum class RandomTarget { insert, append };

struct RandomRequest {
    int count = 1;
    RandomTarget target = RandomTarget::insert;
    bool glue_only = false;  // choose among the attached index only
    std::optional<TaskRange> range;
};

// RAND's arguments: an optional count, `INS` (its first three letters) or
// `ADD`, an optional `GLUE`, an optional range; none without INS or ADD.
std::optional<RandomRequest> parse_random_request(const std::vector<std::string>& tokens);

// Schedules `count` distinct candidates drawn at random with the tick clock:
// unused reserve tasks (unless glue_only) followed by the index entries not
// yet loaded, or those within the range.
void schedule_random_tasks(const RandomRequest& request);

// RAND: false (not handled) without INS or ADD.
bool random_tasks(const std::vector<std::string>& tokens);

// GLUE: attaches the taskbase `file_name` in the lesson's directory (the
// path `drive` + `directory` + "\" + file_name). False without a name or when the
// taskbase cannot be attached (reported on the panic screen).
bool glue_taskbase(std::string_view drive, std::string_view directory, std::string_view file_name);

// UNG: detaches every taskbase; their loaded tasks stay in the lesson.
void unglue_taskbases();

}  // namespace tarvo::player
