#include "lesson/lesson_script.h"

#include <string>

#include "common/machine/dos_files.h"
#include "common/machine/person_text_file.h"
#include "lesson/option_keywords.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "lesson/script_lines.h"
#include "lesson/task_lines.h"
#include "lesson/taskbase.h"

namespace tarvo::player {

namespace {

// Reset at the start of every load, so defaults never carry from one lesson
// to the next.
struct LoaderState {
    TaskOptions options = default_task_options;
    std::int16_t give_count = 1;
    std::int16_t all_count = -1;
    std::int16_t max_attempts = -1;
    bool log_answers = false;
    // The task lines and answers that following lines belong to. A task
    // line without a name starts no task, so the lines after it have none.
    TaskRecord* current_task = nullptr;
    AnswerEntry* recent_answer = nullptr;
};

LoaderState& loader() {
    static LoaderState state;
    return state;
}

std::uint64_t& generation() {
    static std::uint64_t count = 0;
    return count;
}

// 0 as a count means "no limit" / "every answer", the same as -1.
std::int16_t zero_means_unlimited(std::int16_t number) {
    return number == 0 ? -1 : number;
}

// The options of a task line or option line start at its first `<`; a line
// without one has none.
std::string_view options_part(std::string_view text) {
    std::size_t start = text.find('<');
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// The counts an option token gives when it carries no number of its own.
struct MissingCounts {
    std::int16_t give_count;
    std::int16_t all_count;
    std::int16_t max_attempts;
};

// Applies option tokens to the loader's defaults or to a task.
template <typename Target>
void apply_options(Target& target, std::string_view options, MissingCounts missing) {
    for (const OptionToken& token : read_option_tokens(options)) {
        const OptionKeyword& row = *token.row;
        auto count_or = [&token](std::int16_t fallback) {
            return token.number ? zero_means_unlimited(*token.number) : fallback;
        };
        if (is_give_count_row(row)) target.give_count = token.number.value_or(missing.give_count);
        if (is_max_attempts_row(row)) {
            target.max_attempts = count_or(missing.max_attempts);
            continue;  // the MAX row's masks are never applied
        }
        if (is_all_count_row(row)) target.all_count = count_or(missing.all_count);
        target.options = apply_option_row(row, target.options);
    }
}

// `@` line: changes the defaults for the tasks that follow; a token without
// a number sets the count every script starts with.
void apply_option_line(std::string_view text) {
    const LoaderState start;
    apply_options(loader(), options_part(text),
                  {start.give_count, start.all_count, start.max_attempts});
}

// A task line's options: a token without a number takes the loader's default.
void apply_task_options(TaskRecord& task, std::string_view options) {
    const LoaderState& state = loader();
    apply_options(task, options, {state.give_count, state.all_count, state.max_attempts});
}

// `#` line: 1, or 0 after a panic screen.
int start_task(std::string_view text) {
    LoaderState& state = loader();
    std::string_view name = trim(text.substr(0, text.find('<')));
    if (name.empty()) {
        // Nothing can refer to a task without a name: its lines are skipped.
        state.current_task = nullptr;
        state.recent_answer = nullptr;
        return 1;
    }
    auto* task = pool_new<TaskRecord>(task_pool);
    if (!task) {
        panic(out_of_memory_message("TA2"));
        return 0;
    }
    task->name = copy_text(task_pool, name);
    if (!task->name) {
        panic(out_of_memory_message("TA3"));
        return 0;
    }
    task->options = state.options;
    task->max_attempts = state.max_attempts;
    task->give_count = state.give_count;
    task->all_count = state.all_count;
    apply_task_options(*task, options_part(text));
    append_to_task_chain(*task);
    if (equals_ignoring_case(name, "end")) set_end_task(task);
    state.current_task = task;
    return 1;
}

// One trimmed body line: 1, or 0 after a panic screen.
int load_body_line(std::string_view line) {
    LoaderState& state = loader();
    switch (line.empty() ? '\0' : line.front()) {
        case '#': return start_task(line.substr(1));
        case '@': apply_option_line(line.substr(1)); return 1;
        case '&':
            // The most recent answer, which may belong to an earlier task.
            if (!state.recent_answer) return 1;
            return add_feedback_line(*state.recent_answer, line.substr(1));
        default:
            if (!state.current_task) return 1;
            return add_body_line(*state.current_task, state.recent_answer, line);
    }
}

int load_script_from(ByteReader& reader) {
    loader() = LoaderState{};
    reset_task_chain();
    ScriptLine buffer;
    bool in_header = true;
    while (read_script_line(reader, LineMode::text, buffer)) {
        std::string_view line = trim(buffer.raw());
        if (in_header) {
            if (line.starts_with("LOG")) loader().log_answers = true;
            if (line.starts_with('@')) apply_option_line(line.substr(1));
            if (!line.starts_with('#')) continue;
            in_header = false;
        }
        if (!load_body_line(line)) return 0;
    }
    return 1;
}

}  // namespace

bool load_script(std::string_view dos_path) {
    ++generation();
    machine::DosError error = machine::DosError::none;
    std::string text;
    if (!machine::read_person_text(dos_path, text, &error)) {
        panic(std::string("TA1: Cannot open TARVO script") + ": " + machine::dos_error_text(error) +
              "\n");
        return false;
    }
    ByteReader reader(text);
    return load_script_from(reader);
}

bool load_script_bytes(std::string_view bytes) {
    ++generation();
    ByteReader reader(bytes);
    return load_script_from(reader);
}

std::uint64_t task_chain_generation() {
    return generation();
}

bool script_log_answers() {
    return loader().log_answers;
}

void release_tasks() {
    ++generation();
    pool_release(task_pool);
    detach_taskbases();
    reset_task_chain();
    loader().current_task = nullptr;
    loader().recent_answer = nullptr;
}

}  // namespace tarvo::player
