/*
 * Draws the end-of-lesson score box, decides whether the lesson passed and records it.
 * show_summary drives the rest: it takes the counters from score_counters(), which it reads but
 * does not reset, and gets one SummaryResult whose pass decision picks the closing text, sizes the
 * window, goes into the record and is returned. The two box writers differ by edition but share
 * the frame, bar and format helpers. The box is filled completely before it is moved and shown,
 * and the call then blocks until Esc.
 */
#include "player/exercise/score_summary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/machine/keyboard.h"
#include "common/machine/services.h"
#include "lesson/edition.h"
#include "player/base/ui_text.h"
#include "player/directives/put_text.h"
#include "player/recorder/session_record.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

// The solid block of the PC character set (code page 437); the bars are made of it. The other \x
// codes in the boxes are line-drawing characters of the same set.
constexpr char block = '\xDB';

// The count must not be negative: the cast to size_t would turn it into a huge length. bar_length
// stays within 0 to 20 and the interiors are constants, so the calls here keep to that.
std::string repeated(char c, int count) {
    return std::string(static_cast<std::size_t>(count), c);
}

std::string bar(double value, int items) {
    return repeated(block, bar_length(value, items));
}

// printf into a string; the box lines are short, the buffer is not.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    // snprintf never writes past the buffer and always ends it with a zero, so an overlong text
    // would be cut, not overrun. Arguments go through C varargs, which is why callers pass c_str()
    // and not a std::string.
    char line[512];
    std::snprintf(line, sizeof line, pattern, args...);
    return line;
}

// One horizontal edge. The corner characters tell top, divider and bottom apart, and `interior`
// excludes both corners, so it must equal the cell count between the side bars of the text lines.
std::string border(const char* margin, char left, char right, int interior) {
    return std::string(margin) + left + repeated('\xC4', interior) + right + "\n";
}

std::string blank_line(const char* margin, int interior) {
    return std::string(margin) + '\xB3' + repeated(' ', interior) + "\xB3\n";
}

// The general edition's box, line by line (the interior is 43 cells wide).
void write_general_box(WindowRecord* box, const ScoreCounters& score, int items,
                       const std::string& name, bool passed) {
    // Kept as a fraction here for the printed figure and its bar; the recorded score is cut to a
    // whole number in summary_result.
    const double weighted = weighted_score(score);
    auto text = [](UiText name) { return ui_text(name).c_str(); };
    write_text(box, border("  ", '\xDA', '\xBF', 43));
    write_text(box,
               format("  \xB3%s: %-8s        \xB3\n", text(UiText::summary_lesson), name.c_str()));
    write_text(box, border("  ", '\xC3', '\xB4', 43));
    write_text(box, format("  \xB3%s: %3d                       \xB3\n",
                           text(UiText::summary_right_in_all), score.right_in_all));
    write_text(box, blank_line("  ", 43));
    const int counts[] = {score.first, score.second, score.third};
    const UiText tries[] = {UiText::summary_first_try, UiText::summary_second_try,
                            UiText::summary_third_try};
    // The field widths after the label take 32 cells: 5 for the bracketed count, 6 blanks, 20 for
    // the bar and 1 blank. The label must therefore fill the remaining 11 of the 43, or the right
    // edge shifts.
    for (int i = 0; i < 3; ++i) {
        write_text(box, format("  \xB3%s(%3d)      %-20s \xB3\n", text(tries[i]), counts[i],
                               bar(counts[i], items).c_str()));
    }
    write_text(box, format("  \xB3%s(%3.1f) %-20s \xB3\n", text(UiText::summary_weighted), weighted,
                           bar(weighted, items).c_str()));
    // The scale under the bars: 0 stands below the first block and the last digit of `items` below
    // the twentieth. The middle figure is a whole-number half, so 15 items show 7.
    write_text(box,
               format("  \xB3                      0       %3d      %3d \xB3\n", items / 2, items));
    if (passed) {
        write_text(box, format("  \xB3%s\xB3\n", text(UiText::summary_passed_first)));
        write_text(box, format("  \xB3%s\xB3\n", text(UiText::summary_passed_second)));
    } else {
        // The first line may mark a word with directives.
        put_text(box, format("  \xB3%s\xB3\n", text(UiText::summary_failed_first)));
        for (UiText line : {UiText::summary_failed_second, UiText::summary_failed_third,
                            UiText::summary_failed_fourth}) {
            write_text(box, format("  \xB3%s\xB3\n", text(line)));
        }
    }
    // The added newline leaves an empty row between the frame and the prompt that write_prompt
    // puts next.
    write_text(box, border("  ", '\xC0', '\xD9', 43) + "\n");
}

// The Russian edition's box: built-in texts, no weighted score, an interior
// of 40 cells.
void write_russian_box(WindowRecord* box, const ScoreCounters& score, int items,
                       const std::string& name, bool passed) {
    // Each try line is followed by this empty row, so it is built once.
    const std::string empty = blank_line("    ", 40);
    write_text(box, border("    ", '\xDA', '\xBF', 40));
    write_text(box, format("    \xB3      Cumulative Summary: %-8s      \xB3\n", name.c_str()));
    write_text(box, border("    ", '\xC3', '\xB4', 40));
    write_text(box, empty);
    const int counts[] = {score.first, score.second, score.third};
    const char* tries[] = {"1st", "2nd", "3rd"};
    // The text before the bar takes 19 cells here, in the total line and in the scale alike; with
    // 20 for the bar and 1 blank that makes the 40 of the frame. Changing one of these lines means
    // changing the others.
    for (int i = 0; i < 3; ++i) {
        write_text(box, format("    \xB3 %s try (%3d)     %-20s \xB3\n", tries[i], counts[i],
                               bar(counts[i], items).c_str()) +
                            empty);
    }
    // This edition's bar for the whole lesson shows right-in-all, the same count its pass decision
    // rests on.
    write_text(box, format("    \xB3 Total right (%3d) %-20s \xB3\n", score.right_in_all,
                           bar(score.right_in_all, items).c_str()));
    write_text(box,
               format("    \xB3                   0       %3d      %3d \xB3\n", items / 2, items));
    if (passed) {
        write_text(box, "    \xB3           You have completed           \xB3\n");
        write_text(box, "    \xB3        this lesson successfully.       \xB3\n");
    } else {
        // Needs put_text because of the <BO> marks. The marks take no cells: without their 8
        // characters the line comes to exactly 40.
        put_text(box, "    \xB3       You  have  <BO>NOT<BO>   completed       \xB3\n");
        write_text(box, "    \xB3       this  lesson  successfully.      \xB3\n");
        write_text(box, "    \xB3       Please review your textbook      \xB3\n");
        write_text(box, "    \xB3       and  do this lesson  again.      \xB3\n");
    }
    write_text(box, border("    ", '\xC0', '\xD9', 40) + "\n");
}

// Writes at the box's cursor, so it must follow the box writer. The normal attribute is set again
// afterwards so that later text in this window does not come out bold.
void write_prompt(WindowRecord* box, const std::string& prompt) {
    machine::VideoSettings& video = machine::video_settings();
    set_attribute(box, video.attribute(machine::Attribute::bold_text));
    write_text(box, prompt);
    set_attribute(box, video.attribute(machine::Attribute::normal_text));
}

// Other keys are read and dropped; 27 is the Esc character.
void wait_for_escape() {
    while (machine::key_character(machine::bios_read_key()) != 27) {
    }
}

}  // namespace

// The divisors are floating point so that halves and thirds survive: 6 first, 3 second and 1 third
// give 6 + 1.5 + 0.33 = 7.83.
double weighted_score(const ScoreCounters& counters) {
    return counters.first + counters.second / 2.0 + counters.third / 3.0;
}

int bar_length(double value, int items) {
    // Has to come before the clamp, which would turn a zero count into one block, and before the
    // division by `items`.
    if (value <= 0 || items <= 0) return 0;
    int length = static_cast<int>(value * bar_blocks / items);
    // 1 of 50 gives 0.4, cut to 0 and raised to 1, so a small count still shows. 7 of 30 gives
    // 4.67 and draws 4 blocks.
    return std::clamp(length, 1, bar_blocks);
}

// Compares products, so nothing is rounded and an exact hit passes. With 10 items and a mark of
// 75, 6 first and 3 second weigh 7.5, and 750 >= 750 passes.
bool lesson_passed(const ScoreCounters& counters, int items, int pass_mark) {
    return weighted_score(counters) * 100 >= static_cast<double>(items) * pass_mark;
}

// The attempt makes no difference here: 6 first and 3 second count as 9 of 10, so 900 is compared
// with the same 750.
bool lesson_passed_by_count(const ScoreCounters& counters, int items, int pass_mark) {
    return counters.right_in_all * 100 >= items * pass_mark;
}

// Score and decision can seem to disagree in the general edition: a weighted 7.5 of 10 is stored
// as 7 but passes a mark of 75, because the fraction is dropped from the score alone.
SummaryResult summary_result(const ScoreCounters& counters, int items, int pass_mark) {
    if (is_russian_edition())
        return {counters.right_in_all, lesson_passed_by_count(counters, items, pass_mark)};
    return {static_cast<std::int16_t>(weighted_score(counters)),
            lesson_passed(counters, items, pass_mark)};
}

// Cuts at the last separator, the colon included for a bare drive prefix, and then at the first
// dot, so "A:UNIT3.B.TXT" gives "UNIT3". Without a separator or a dot that step leaves the name
// whole.
std::string summary_lesson_name(std::string_view current_lesson) {
    std::size_t separator = current_lesson.find_last_of("\\/:");
    std::string_view name =
        separator == std::string_view::npos ? current_lesson : current_lesson.substr(separator + 1);
    name = name.substr(0, name.find('.'));
    return std::string(name.substr(0, 8));
}

bool show_summary(const Session& session, int items, int pass_mark) {
    // These steps run even when there are no items; the early return below then skips the drawing,
    // the record and the wait.
    WindowRecord* box = find_window(WindowKind::score_summary_box);
    clear_window(box);
    make_passive(find_window(WindowKind::question_window));
    if (items <= 0) return true;

    const ScoreCounters& score = score_counters();
    std::string name = summary_lesson_name(session.current_lesson);
    bool russian = is_russian_edition();
    SummaryResult result = summary_result(score, items, pass_mark);
    bool passed = result.passed;
    if (russian) {
        write_russian_box(box, score, items, name, passed);
    } else {
        write_general_box(box, score, items, name, passed);
    }
    write_prompt(box, ui_text(UiText::summary_prompt));
    make_passive(find_window(WindowKind::t_window));
    if (russian) {
        move_window(box, 0, 15, passed ? 19 : 21, 50);
    } else {
        // The failure text is two lines longer than the success text, hence two more rows in
        // either edition.
        move_window(box, 1, 15, passed ? 21 : 23, 51);
    }
    show_window(box);
    // Recorded before the wait, so the record does not depend on the student pressing Esc. The
    // record names the selected lesson, while the box shows the name of the current one.
    if (session.recording_on) {
        record_lesson(session, session.selected_lesson, result.score, items, passed);
    }
    wait_for_escape();
    hide_window(box);
    return passed;
}

}  // namespace tarvo::player
