// Walking a script line by line the way the player's loader reads it.
#include <string>

#include "lesson/key_answer.h"
#include "lesson/script_lines.h"
#include "lesson/task_lines.h"
#include "tools/lsncheck/script_model.h"

namespace tarvo::tools::lsncheck {

namespace {

using player::ScriptLine;

// Works by pointer difference, so `part` must be a view into the same characters as `whole`; a
// view into a copy would give a meaningless number.
int offset_in(std::string_view whole, std::string_view part) {
    return static_cast<int>(part.data() - whole.data());
}

// Feed lines in script order: what a line means depends on `in_header_` and `recent_answer_task_`,
// which the lines before it have set. The findings are held by reference and must outlive the
// walk.
class Walk {
public:
    explicit Walk(Findings& findings) : findings_(findings) {}

    // Expects the text already trimmed, since the kind is read from its first character. A blank
    // line leaves the state untouched.
    void line(const CheckedLine& at) {
        const std::string& text = at.text;
        if (text.empty()) return;
        char kind = text[0];
        // Before the first `#` line there is no task to attach anything to, so the header has a
        // switch of its own. This test also keeps `current()` from being reached while the task
        // list is empty.
        if (in_header_ && kind != '#') {
            header_line(at, kind);
            return;
        }
        switch (kind) {
            case '#': task_line(at); break;
            case '@': option_line(at); break;
            case '!': placed(at, player_place('!')); break;
            case '/': placed(at, player_place('/')); break;
            case '?':
                placed(at, player_place('?'));
                // Set on the newest task, which exists here because the header branch has already
                // returned.
                current().has_question = true;
                break;
            case '+':
            case '-': answer_line(at, kind == '+'); break;
            case '&': feedback_line(at); break;
            case '%': example_line(at); break;
            default: break;  // a comment
        }
    }

    // Moves the model out, so it has to be the last call on a walk.
    ScriptModel take() { return std::move(model_); }

private:
    // Only `!` and `?` have a place of their own; any other kind counts as running text, which is
    // how `/` gets its place.
    static TextPlace player_place(char kind) {
        if (kind == '!') return TextPlace::directions;
        if (kind == '?') return TextPlace::question;
        return TextPlace::text;
    }

    // Needs at least one task: `back()` on an empty vector is undefined. `task_line` keeps this
    // true by adding a task in the same call that ends the header.
    CheckedTask& current() { return model_.tasks.back(); }

    void header_line(const CheckedLine& at, char kind) {
        switch (kind) {
            case '@': option_line(at); break;
            case '!':
            case '/':
            case '?':
            case '&': feedback_line(at); break;
            case '+':
            case '-':
                findings_.warning(
                    at, 0,
                    std::string("a '") + kind + "' line before the first task line is ignored");
                break;
            case '%':
                // The same three signs that `example_line` accepts. A `%` line with any other
                // second character, or with none, passes as a comment in both places.
                if (at.text.size() > 1 &&
                    (at.text[1] == '+' || at.text[1] == '-' || at.text[1] == '?')) {
                    findings_.error(at, 0, "an example answer before the first task line");
                }
                break;
            default: break;
        }
    }

    void task_line(const CheckedLine& at) {
        in_header_ = false;
        std::string_view text = at.text;
        std::size_t open = text.find('<');
        // `open` is at least 1 because the `#` stands at 0, so `open - 1` cannot wrap. For `#
        // Intro <NOD>` `open` is 8, the seven characters from index 1 are ` Intro `, and the name
        // is `Intro`.
        std::string_view name = player::trim(
            text.substr(1, open == std::string_view::npos ? std::string_view::npos : open - 1));
        if (name.empty()) {
            findings_.error(at, 0,
                            "a task line without a task name: the player skips the task's lines");
            // Forgets the last answer, so a feedback line under the nameless task is reported as
            // having no answer instead of being credited to an earlier task.
            recent_answer_task_ = -1;
        }
        // Added even when the name is empty: the lines that follow still go through `current()`
        // and need a task of their own to land in.
        CheckedTask task;
        task.at = at;
        task.name = std::string(name);
        model_.tasks.push_back(std::move(task));
        if (open != std::string_view::npos) {
            // The offset of the `<` goes along with the cut text, so that findings can still be
            // placed within the whole line.
            check_option_tokens(at, static_cast<int>(open), text.substr(open), findings_);
        }
    }

    void option_line(const CheckedLine& at) {
        std::string_view text = at.text;
        std::size_t open = text.find('<');
        if (open == std::string_view::npos) {
            // A bare `@` passes silently; only other text without a `<` is worth an error.
            if (player::trim(text.substr(1)).empty()) return;
            findings_.error(at, 1, "an option line without '<': no option is read (write @ <NOD>)");
            return;
        }
        check_option_tokens(at, static_cast<int>(open), text.substr(open), findings_);
    }

    void placed(const CheckedLine& at, TextPlace place) {
        PlacedText text;
        text.at = at;
        // Skips the kind character. Offsets found later in `text.text` are added to this one to
        // get back to positions in `at.text`.
        text.offset = 1;
        text.text = at.text.substr(1);
        text.place = place;
        // The index of the newest task, or -1 while there is none. `feedback_line` overwrites it,
        // since feedback may belong to an earlier task.
        text.task = static_cast<int>(model_.tasks.size()) - 1;
        model_.texts.push_back(std::move(text));
    }

    void answer_line(const CheckedLine& at, bool right) {
        std::string_view text = std::string_view(at.text).substr(1);
        player::AnswerText split = player::split_answer_text(text);
        // An answer that names a key is not a pattern, so the pattern check is left out for it.
        if (player::key_answer(split.pattern) == player::KeyAnswer::none) {
            check_pattern(at, 1, split.pattern, findings_);
        }
        if (!split.feedback.empty()) {
            PlacedText feedback;
            feedback.at = at;
            // `split.feedback` is measured within `text`, which starts after the sign, hence the
            // extra 1: feedback at index 5 of `text` stands at index 6 of the line.
            feedback.offset = 1 + offset_in(text, split.feedback);
            feedback.text = std::string(split.feedback);
            feedback.place = TextPlace::feedback;
            feedback.task = static_cast<int>(model_.tasks.size()) - 1;
            model_.texts.push_back(std::move(feedback));
        }
        current().answers.push_back({at, right});
        // Stays set across later task lines; `feedback_line` relies on that to notice feedback
        // that comes after the next `#`.
        recent_answer_task_ = static_cast<int>(model_.tasks.size()) - 1;
    }

    void feedback_line(const CheckedLine& at) {
        if (recent_answer_task_ < 0) {
            findings_.error(at, 0,
                            "a feedback line ('&') before any answer line: the player ignores it");
            return;
        }
        // Happens when a task line stands between the answer and its feedback. With answers in
        // task 0 and an `&` line directly under the heading of task 1, the indexes are 0 and 1: a
        // warning is given, and the text is still stored for task 0.
        if (recent_answer_task_ != static_cast<int>(model_.tasks.size()) - 1) {
            findings_.warning(at, 0,
                              "this feedback line belongs to the last answer of task '" +
                                  model_.tasks[recent_answer_task_].name +
                                  "', before the task line above it");
        }
        placed(at, TextPlace::feedback);
        // Must follow `placed`, which has just appended the text with the newest task's index.
        model_.texts.back().task = recent_answer_task_;
    }

    void example_line(const CheckedLine& at) {
        std::string_view text = at.text;
        if (text.size() < 2 || (text[1] != '+' && text[1] != '-' && text[1] != '?')) return;
        ExampleAnswer example;
        example.at = at;
        std::string_view rest = text.substr(2);
        if (text[1] == '?') {
            example.kind = ExampleKind::feedback;
            // The first `=>` divides the line, so an answer in a `%?` example cannot contain one
            // itself. For `%? yes => Well done` the feedback becomes `Well done` and the rest `
            // yes `, which the steps below cut to `yes`.
            std::size_t arrow = rest.find("=>");
            if (arrow == std::string_view::npos) {
                findings_.error(at, 0, "an example '%?' needs '=> feedback' after its answer");
                return;
            }
            example.feedback = std::string(player::trim(rest.substr(arrow + 2)));
            rest = rest.substr(0, arrow);
        } else {
            example.kind = text[1] == '+' ? ExampleKind::right : ExampleKind::wrong;
        }
        // One blank after the sign is the separator; the rest is typed as it stands.
        if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        // Drops the blanks written before the `=>`. The other kinds skip this, as blanks in their
        // answers may be meant.
        if (example.kind == ExampleKind::feedback) rest = player::trim_right(rest);
        example.answer = std::string(rest);
        current().examples.push_back(std::move(example));
    }

    Findings& findings_;
    ScriptModel model_;
    bool in_header_ = true;
    // Index of the task that holds the latest answer line, or -1 when there is none that feedback
    // could belong to.
    int recent_answer_task_ = -1;
};

}  // namespace

ScriptModel walk_script(std::string_view bytes, Findings& findings) {
    Walk walk(findings);
    player::ByteReader reader(bytes);
    ScriptLine piece;
    int line_number = 1;
    int column = 1;
    // One pass handles one piece, which is a whole line or a part of an overlong one. Each piece
    // goes to the walk as a line of its own, but parts of one line share a line number.
    while (player::read_script_line(reader, player::LineMode::text, piece)) {
        std::string_view raw = piece.raw();
        bool ended = !raw.empty() && raw.back() == '\n';
        CheckedLine at;
        at.line = line_number;
        at.column = column;
        std::string_view trimmed = player::trim(raw);
        // Relies on `trim` returning a view into `raw`. For a blank line the pointer is not used.
        at.indent = trimmed.empty() ? 0 : static_cast<int>(trimmed.data() - raw.data());
        at.text = std::string(trimmed);
        // A full buffer without a line end means that the line goes on, unless the input ends
        // exactly here.
        if (!ended && raw.size() == player::line_buffer_size - 1 && reader.peek() >= 0) {
            int next = reader.peek();
            // If just the line end is left, no text was cut off and there is nothing to report.
            // The next read brings that line end as a blank piece, which then advances the line
            // number.
            if (next != '\n' && next != '\r') {
                CheckedLine split = at;
                // The offset reported below counts from the start of `raw`, not from the trimmed
                // text, so the indent must not be counted as well.
                split.indent = 0;
                findings.error(split, static_cast<int>(raw.size()),
                               "this line is longer than 255 characters: the player reads the "
                               "rest as a line of its own");
            }
            // The next piece continues the same line: after a first piece of 255 characters it
            // starts at column 256.
            column += static_cast<int>(raw.size());
        } else {
            ++line_number;
            column = 1;
        }
        walk.line(at);
    }
    return walk.take();
}

}  // namespace tarvo::tools::lsncheck
