// SET: function-key controls, the time limit and the lesson settings.
#include <array>
#include <optional>
#include <string>

#include "common/machine/clock.h"
#include "lesson/set_directives.h"
#include "player/directives/arguments.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/lesson_settings.h"

namespace tarvo::player {

namespace {

// SET F1 F2 ... DISABLE | ENABLE | SCROLL OFF | SCROLL ON. None when the
// arguments are not a function-key form.
std::optional<DirectiveResult> set_function_keys(ArgumentScanner& args) {
    std::array<bool, function_key_count> marked{};
    std::string token = args.next();
    while (!token.empty() && token[0] == 'F') {
        // Numbers outside 1 to 10 mark nothing.
        if (token.size() > 1 && is_digit(token[1])) {
            int key = leading_number(std::string_view(token).substr(1));
            if (key >= 1 && key <= function_key_count) marked[key - 1] = true;
        }
        token = args.next();
    }
    auto for_marked = [&](auto action) {
        for (int key = 1; key <= function_key_count; ++key) {
            if (marked[key - 1]) action(key);
        }
        return DirectiveResult::handled;
    };
    if (token == "DISABLE") return for_marked([](int key) { set_fkey_enabled(key, false); });
    if (token == "ENABLE") return for_marked([](int key) { set_fkey_enabled(key, true); });
    if (token == "SCROLL") {
        std::string state = args.next();
        if (state == "OFF") return for_marked([](int key) { set_fkey_scroll(key, false); });
        if (state == "ON") return for_marked([](int key) { set_fkey_scroll(key, true); });
    }
    return std::nullopt;
}

// SET TIME OFF | [+|-]hours [minutes [seconds]]. The total is computed in
// 32 bits from numbers of at most 32,767 each, so long limits stay right
// instead of wrapping in 16 bits.
DirectiveResult set_time_limit(ArgumentScanner& args) {
    std::string token = args.next();
    if (token == "OFF") {
        clear_time_limit();
        return DirectiveResult::handled;
    }
    std::string_view hours = token;
    char sign = 0;
    if (!hours.empty() && (hours[0] == '+' || hours[0] == '-')) {
        sign = hours[0];
        hours.remove_prefix(1);
    }
    if (hours.empty() || !is_digit(hours[0])) return DirectiveResult::not_handled;
    std::int64_t total = std::int64_t{leading_number(hours)} * 3600;
    total += std::int64_t{leading_number(args.next())} * 60;
    total += leading_number(args.next());

    std::int64_t deadline = lesson_deadline();
    if (sign == 0) {
        set_lesson_deadline(machine::calendar_time() + total);
    } else if (sign == '+') {
        // More time for a lesson without a limit starts one from now, rather
        // than a deadline in 1970 that has long passed.
        set_lesson_deadline((deadline == 0 ? machine::calendar_time() : deadline) + total);
    } else if (deadline != 0) {
        set_lesson_deadline(deadline - total);  // 0 (no limit) once it would be negative
    }
    return DirectiveResult::handled;
}

DirectiveResult set_value(SettingName name, std::string_view value) {
    LessonSetting setting = lesson_setting(name);
    std::optional<SettingChange> change =
        set_setting_value(setting.value, setting_default(name), value);
    if (!change) return DirectiveResult::not_handled;
    setting.value = change->value;
    if (change->relative) setting.relative = true;
    set_lesson_setting(name, setting);
    return DirectiveResult::handled;
}

}  // namespace

DirectiveResult handle_set(WindowRecord*&, ArgumentScanner& args) {
    args.first();
    if (std::optional<DirectiveResult> keys = set_function_keys(args)) return *keys;

    args.first();
    if (args.next() == "TIME") return set_time_limit(args);
    std::optional<SettingAssignment> assignment = read_setting_assignment(args);
    if (!assignment) return DirectiveResult::not_handled;
    return set_value(assignment->name, assignment->value);
}

}  // namespace tarvo::player
