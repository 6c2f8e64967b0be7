/*
 * Turns script body lines into pool records hung on a task. The first character of a line picks
 * the list, and an answer line is split into pattern and feedback before it is stored. A record is
 * linked only once its parts are allocated, so a failed allocation reports a panic and returns
 * failure with the lists unchanged. The pieces already taken stay in the pool until it is
 * released.
 */
#include "lesson/task_lines.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "lesson/panic.h"
#include "lesson/pools.h"
#include "lesson/script_lines.h"
#include "lesson/task_chain.h"

namespace tarvo::player {

namespace {

constexpr char protect_toggle = '\x02';  // Ctrl-B protects a stretch from the separator

struct TextLineCodes {
    std::string_view node;
    std::string_view text;
};

// Indexed by TextLineKind.
constexpr std::array<TextLineCodes, 3> text_line_codes = {{
    {"TA4", "TA5"},  // directions
    {"TA6", "TA7"},  // text
    {"TA8", "TA9"},  // question
}};

struct AnswerCodes {
    std::string_view entry;
    std::string_view feedback_node;
    std::string_view feedback_text;
    std::string_view pattern;
};
constexpr AnswerCodes right_answer_codes = {"TA10", "TA11", "TA12", "TA13"};
constexpr AnswerCodes wrong_answer_codes = {"TA14", "TA15", "TA16", "TA17"};

void report_out_of_memory(std::string_view code) {
    panic(out_of_memory_message(code));
}

// Returns the list head by reference, so that appending to an empty list changes the task itself.
TextLine*& text_list(TaskRecord& task, TextLineKind kind) {
    switch (kind) {
        case TextLineKind::directions: return task.directions;
        case TextLineKind::text: return task.texts;
        case TextLineKind::question: return task.questions;
    }
    return task.texts;
}

template <typename Node>
void append_node(Node*& list, Node& node) {
    // Walking the links rather than the nodes makes an empty list no special case. Each append
    // passes over the whole list, which keeps the lines in script order.
    Node** end = &list;
    while (*end) end = &(*end)->next;
    *end = &node;
}

// A text line node with its copy of `text`; nullptr after a panic screen.
TextLine* make_text_line(std::string_view text, std::string_view node_code,
                         std::string_view text_code) {
    auto* line = pool_new<TextLine>(task_pool);
    if (!line) {
        report_out_of_memory(node_code);
        return nullptr;
    }
    line->text = copy_text(task_pool, text);
    if (!line->text) {
        report_out_of_memory(text_code);
        return nullptr;
    }
    return line;
}

bool is_give_up_pattern(std::string_view pattern) {
    std::string compact(pattern);
    // White space inside counts for nothing, so `<GIVE UP>` matches as well; the case must be
    // exact.
    std::erase_if(compact, is_white_space);
    return compact == "<GIVEUP>";
}

}  // namespace

char* copy_text(int pool, std::string_view text) {
    // The extra byte holds the terminator. An empty text therefore still takes a one-byte piece
    // and gives an empty string, distinct from the nullptr of a failure.
    auto* copy = static_cast<char*>(pool_alloc(pool, text.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

bool add_text_line(TaskRecord& task, TextLineKind kind, std::string_view text) {
    const TextLineCodes& codes = text_line_codes[static_cast<int>(kind)];
    TextLine* line = make_text_line(text, codes.node, codes.text);
    if (!line) return false;
    append_node(text_list(task, kind), *line);
    return true;
}

// `a;b` gives pattern `a` and feedback `b`, while `;x;y` gives `;x` and `y`. Ctrl-B characters
// stay in the pattern; a `;` between two of them does not split.
AnswerText split_answer_text(std::string_view text) {
    // The first character is never the separator, but a Ctrl-B there still
    // toggles protection.
    std::size_t separator = text.size();
    bool is_protected = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == protect_toggle) {
            is_protected = !is_protected;
        } else if (text[i] == ';' && i > 0 && !is_protected) {
            separator = i;
            break;
        }
    }
    AnswerText result;
    result.pattern = std::string(text.substr(0, separator));
    if (separator < text.size()) result.feedback = text.substr(separator + 1);
    // A backslash before the separator (or the end) is an escape and goes;
    // a doubled backslash stays as it is.
    std::size_t length = result.pattern.size();
    // The backslash does not prevent the split: `a\;b` gives `a` and `b`. With `a\\;b` the pattern
    // keeps both backslashes.
    if (length >= 1 && result.pattern[length - 1] == '\\' &&
        !(length >= 2 && result.pattern[length - 2] == '\\')) {
        result.pattern.pop_back();
    }
    return result;
}

AnswerEntry* add_answer_line(TaskRecord& task, std::string_view text, bool right) {
    const AnswerCodes& codes = right ? right_answer_codes : wrong_answer_codes;
    auto* answer = pool_new<AnswerEntry>(task_pool);
    if (!answer) {
        report_out_of_memory(codes.entry);
        return nullptr;
    }
    AnswerText parts = split_answer_text(text);
    // A separator with nothing after it leaves the answer without a feedback line, just as no
    // separator does.
    if (!parts.feedback.empty()) {
        answer->feedback = make_text_line(parts.feedback, codes.feedback_node, codes.feedback_text);
        if (!answer->feedback) return nullptr;
    }
    answer->pattern = copy_text(task_pool, parts.pattern);
    if (!answer->pattern) {
        report_out_of_memory(codes.pattern);
        return nullptr;
    }
    // Linked last, after the feedback and the pattern are in place, so the lists never hold a
    // half-built answer.
    append_node(right ? task.right_answers : task.wrong_answers, *answer);
    if (!right && is_give_up_pattern(parts.pattern)) {
        // A give-up pattern among the wrong answers clears the task's SHO option; among the right
        // answers it has no such effect.
        task.options = static_cast<TaskOptions>(task.options & ~TaskOption::SHO);
    }
    return answer;
}

bool add_feedback_line(AnswerEntry& answer, std::string_view text) {
    TextLine* line = make_text_line(text, "TA18", "TA19");
    if (!line) return false;
    append_node(answer.feedback, *line);
    return true;
}

// The caller keeps recent_answer from line to line: `+` and `-` lines set it, and `&` lines add to
// that answer even when other kinds of line stand between. False means an allocation failed; a
// line with an unknown first character is skipped and returns true.
bool add_body_line(TaskRecord& task, AnswerEntry*& recent_answer, std::string_view line) {
    // This must come first, as front() and substr(1) need at least one character.
    if (line.empty()) return true;
    std::string_view text = line.substr(1);
    switch (line.front()) {
        case '!': return add_text_line(task, TextLineKind::directions, text);
        case '/': return add_text_line(task, TextLineKind::text, text);
        case '?': return add_text_line(task, TextLineKind::question, text);
        case '+':
        case '-': {
            AnswerEntry* answer = add_answer_line(task, text, line.front() == '+');
            if (!answer) return false;
            recent_answer = answer;
            return true;
        }
        case '&':
            // Feedback with no answer before it has nothing to belong to.
            if (!recent_answer) return true;
            return add_feedback_line(*recent_answer, text);
        default: return true;
    }
}

}  // namespace tarvo::player
