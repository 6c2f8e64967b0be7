// The script's own example answers, judged as the player judges a typed answer.
#include <string>

#include "lesson/judging_options.h"
#include "lesson/match_answer.h"
#include "lesson/script_lines.h"
#include "tools/lsncheck/script_model.h"

namespace tarvo::tools::lsncheck {

namespace {

// A null pointer reads as an empty text, because building a string_view from a null character
// pointer is undefined. The patterns and feedback texts of the player's records pass through here
// before they are compared or quoted.
std::string_view text_of(const char* text) {
    return text ? std::string_view(text) : "";
}

// The first entry whose pattern the answer fits, as the run loop looks.
const player::AnswerEntry* first_fit(const player::AnswerEntry* entries, std::string_view answer,
                                     const player::JudgingOptions& judging) {
    // The order of the list decides: when two patterns fit, the earlier entry is returned, and
    // with it the feedback the example is compared to.
    for (const player::AnswerEntry* entry = entries; entry; entry = entry->next) {
        if (player::match_answer(text_of(entry->pattern), answer, judging)) return entry;
    }
    return nullptr;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The right answers are searched first and the wrong ones only when none of them fits, so an
// answer that fits both lists counts as right. At most one of `right` and `wrong` is therefore
// set, and the caller must pass a task whose record is not null.
void judge(const CheckedTask& task, const ExampleAnswer& example,
           const player::JudgingOptions& judging, Findings& findings) {
    const player::TaskRecord& record = *task.record;
    const player::AnswerEntry* right = first_fit(record.right_answers, example.answer, judging);
    const player::AnswerEntry* wrong =
        right ? nullptr : first_fit(record.wrong_answers, example.answer, judging);
    switch (example.kind) {
        case ExampleKind::right:
            if (right) return;
            findings.error(
                example.at, 0,
                "the example " + quoted(example.answer) + " is judged wrong" +
                    (wrong
                         ? " (it fits the wrong answer " + quoted(text_of(wrong->pattern)) + ")"
                         : std::string(": it fits no right answer of task ") + quoted(task.name)));
            return;
        case ExampleKind::wrong:
            if (!right) return;
            findings.error(example.at, 0,
                           "the example " + quoted(example.answer) + " is judged right: it fits " +
                               quoted(text_of(right->pattern)));
            return;
        case ExampleKind::feedback: {
            // Feedback may hang on a right or a wrong answer, so whichever entry fitted is used.
            const player::AnswerEntry* fit = right ? right : wrong;
            if (!fit) {
                findings.error(example.at, 0,
                               "the example " + quoted(example.answer) +
                                   " fits no answer of task " + quoted(task.name) +
                                   ", so it gets no feedback of the author's");
                return;
            }
            // An entry without feedback gives an empty text, which equals an example whose
            // expected feedback is empty. The player's text is trimmed here, while the example's
            // is compared as the model holds it.
            std::string_view given =
                fit->feedback ? player::trim(text_of(fit->feedback->text)) : std::string_view{};
            if (given == example.feedback) return;
            findings.error(example.at, 0,
                           "the example " + quoted(example.answer) + " gets the feedback " +
                               quoted(given) + ", not " + quoted(example.feedback));
            return;
        }
    }
}

}  // namespace

void check_examples(const ScriptModel& model, const LessonPlace& place, Findings& findings) {
    for (const CheckedTask& task : model.tasks) {
        // A task that the loader gave no record has no answers to judge against, and judge()
        // dereferences the record.
        if (!task.record) continue;
        // The options belong to the task, so they are worked out once and serve all its examples.
        player::JudgingOptions judging =
            player::judging_options(task.record->options, place.edition);
        for (const ExampleAnswer& example : task.examples) {
            // Exactly the maximum length is still judged. A longer example gets this one error and
            // is not matched, since a student could not type it.
            if (example.answer.size() > player::max_answer_length) {
                findings.error(example.at, 0,
                               "the example is longer than the 127 characters a student can type");
                continue;
            }
            judge(task, example, judging, findings);
        }
    }
}

}  // namespace tarvo::tools::lsncheck
