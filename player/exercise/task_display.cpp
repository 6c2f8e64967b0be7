/*
 * Writes a task's directions, texts, questions and feedback into their windows through put_text,
 * line by line, stopping at the first line that fails. Passing a window directs a line there;
 * passing null lets it follow wherever earlier text switched to, which is how directions and
 * feedback can spill into other windows. Because of that, the functions finish by laying out the T
 * window or popping up a window with text, relying on the has_content flags, and they do so even
 * after a failed write.
 */
#include "player/exercise/task_display.h"

#include <string_view>

#include "lesson/edition.h"
#include "player/base/ui_text.h"
#include "player/directives/deferral.h"
#include "player/directives/put_text.h"
#include "player/directives/t_window_layout.h"
#include "player/screen/popup_viewer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

// Copies the linked list so that callers can tell the last line by index. A null text becomes an
// empty line and keeps its place; a null list gives no lines.
std::vector<std::string> line_texts(const TextLine* line) {
    std::vector<std::string> texts;
    for (; line; line = line->next) texts.emplace_back(line->text ? line->text : "");
    return texts;
}

WindowRecord* question_window() {
    return find_window(WindowKind::question_window);
}

// After text that may have gone into the T or D window.
void fit_side_windows() {
    // A side window is touched only if it exists and holds text, so feedback that stayed in the
    // question window brings up nothing.
    WindowRecord* t = find_window(WindowKind::t_window);
    if (t && t->has_content) layout_t_window();
    WindowRecord* d = find_window(WindowKind::d_window);
    if (d && d->has_content) popup_with_deferred_text(d);
}

// Drops everything from the first "<SPCK" to the end of the line: "Right.<SPCK 3>" becomes
// "Right.". A line that begins with the marker becomes empty but still takes its row.
std::string cut_at_spell_marker(std::string line) {
    if (is_russian_edition()) return line;
    if (std::size_t marker = line.find("<SPCK"); marker != std::string::npos) line.resize(marker);
    return line;
}

}  // namespace

std::vector<std::string> feedback_lines(const AnswerEntry& answer) {
    return line_texts(answer.feedback);
}

bool show_feedback(TaskOptions options, const std::vector<std::string>& lines) {
    bool result = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string text = cut_at_spell_marker(lines[i]);
        // Put on the first line alone, since the later lines are written with a null window and
        // follow into the D window. It is added after the cut, so the cut cannot affect it.
        if (i == 0 && (options & TaskOption::D)) text = "<D>" + text;
        // Newlines go between lines only; the cursor stays at the end of the last one.
        if (i + 1 < lines.size()) text += '\n';
        if (!put_text(i == 0 ? question_window() : nullptr, text)) {
            result = false;
            break;
        }
    }
    if (!lines.empty()) fit_side_windows();
    return result;
}

bool show_feedback(TaskOptions options, const AnswerEntry& answer) {
    return show_feedback(options, feedback_lines(answer));
}

// The has_content flag is cleared first, so that when it is tested below it tells whether this
// task's text reached the directions window. Text that switched to another window at its start
// leaves it unset, and no popup appears.
bool show_directions(const TaskRecord& task) {
    WindowRecord* directions = find_window(WindowKind::directions_window);
    if (directions) directions->has_content = false;
    // With BLA set, the question window is cleared only when the task has questions of its own;
    // otherwise the earlier question stays visible.
    if ((task.options & TaskOption::BLA) && task.questions) clear_window(question_window());
    if (task.options & TaskOption::COMP) clear_window(directions);

    bool result = true;
    bool several = task.directions && task.directions->next;
    bool first = true;
    for (const std::string& line : line_texts(task.directions)) {
        // Later lines continue wherever the text before them switched to.
        if (!put_text(first ? directions : nullptr, several ? line + '\n' : line)) {
            result = false;
            break;
        }
        first = false;
    }
    if (directions && directions->has_content) {
        set_first_shown(directions, 0);
        popup_with_deferred_text(directions);
    }
    // Done even without directions text in their own window, because the lines may have gone into
    // the T window.
    layout_t_window();
    return result;
}

bool show_texts(const TaskRecord& task, const std::string& lesson_title) {
    if ((task.options & TaskOption::BLA) && task.questions) clear_window(question_window());
    // The window is made once and reused by later tasks, so the title given at its creation stays.
    WindowRecord* t = find_window(WindowKind::t_window);
    if (!t) {
        t = create_window({.kind = WindowKind::t_window,
                           .frame = Frame::with_title,
                           .title = lesson_title.c_str(),
                           .top = 0,
                           .left = 0,
                           .height = 18,
                           .width = 80,
                           .cursor = CursorStyle::not_placed,
                           .follow_cursor = false});
    }
    if (!t) return false;

    bool result = true;
    std::vector<std::string> lines = line_texts(task.texts);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // In a COMP task a line that is exactly "BLANK" is a command and is not written. The
        // cursor must go to the top before the erase, which runs from there to the end of the
        // window; the lines that follow start on the empty window.
        if ((task.options & TaskOption::COMP) && lines[i] == "BLANK") {
            set_cursor(t, 0, 0);
            set_first_shown(t, 0);
            erase(t, EraseMode::to_end_of_window);
            continue;
        }
        std::string text = i + 1 < lines.size() ? lines[i] + '\n' : lines[i];
        // The window is named for every line, so a switch made inside one line does not carry over
        // to the next.
        if (!put_text(t, text)) {
            result = false;
            break;
        }
    }
    layout_t_window();
    return result;
}

bool show_questions(const TaskRecord& task) {
    WindowRecord* question = question_window();
    bool composed = (task.options & TaskOption::COMP) != 0;
    if (task.options & TaskOption::BLA) clear_window(question);
    // A COMP task named "0" gets no heading, and unless BLA is set it is written below what the
    // window already holds.
    if (composed && std::string_view(task.name ? task.name : "") != "0") {
        clear_window(question);
        std::string heading =
            ui_text(UiText::question_heading, {"\n", ""}) + std::string(task.name) + "\n";
        put_text(question, heading);
    }

    bool result = true;
    std::vector<std::string> lines = line_texts(task.questions);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string text = composed ? " " + lines[i] : lines[i];
        bool last = i + 1 == lines.size();
        if (!last) {
            // The last line normally ends with a newline, so the answer is typed on the next row;
            // COMP adds a blank to line up with its indented text: "Name:" becomes " Name:\n ". A
            // "<CUR" in the last line suppresses this, leaving the cursor where the line puts it.
            text += '\n';
        } else if (lines[i].find("<CUR") == std::string::npos) {
            text += composed ? "\n " : "\n";
        }
        // Every line goes to the question window, where the answer is typed.
        if (!put_text(question, text)) {
            result = false;
            break;
        }
    }
    fit_side_windows();
    return result;
}

}  // namespace tarvo::player
