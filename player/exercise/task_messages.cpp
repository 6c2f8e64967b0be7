/*
 * Shows short notices on the one-row message line. task_message turns a run loop event into text,
 * either a fixed one or a praise or censure phrase, and message_box fits the line round it.
 * Phrases come from tables that load_lesson_phrases fills, so it should run before praise or
 * censure is wanted. message_box returns at once, while message_until_continued blocks for a key.
 */
#include "player/exercise/task_messages.h"

#include <algorithm>
#include <string>

#include "common/machine/clock.h"
#include "common/machine/keyboard.h"
#include "player/base/session.h"
#include "player/base/ui_text.h"
#include "player/directives/put_text.h"
#include "player/directives/text_width.h"
#include "player/exercise/phrase_tables.h"
#include "player/screen/screen_geometry.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

// The low word of the fine timer picks the phrase.
unsigned random_slot() {
    return machine::tick_count() & 0xFFFFu;
}

}  // namespace

void load_lesson_phrases(const Session& session) {
    // Drive and directory are joined without a separator, so the two strings must form a path by
    // themselves.
    load_phrase_tables(session.current_drive + session.current_directory,
                       ui_text(UiText::praise_phrase_file), ui_text(UiText::censure_phrase_file));
}

// A phrase is picked anew at each call, so repeated praise can differ; the refusals have fixed
// texts.
void task_message(TaskMessage message) {
    switch (message) {
        case TaskMessage::praise:
            message_box(choose_phrase(praise_phrases(), random_slot()));
            return;
        case TaskMessage::censure:
            message_box(choose_phrase(censure_phrases(), random_slot()));
            return;
        case TaskMessage::cannot_pass: message_box(ui_text(UiText::cannot_pass)); return;
        case TaskMessage::too_early: message_box(ui_text(UiText::too_early)); return;
        case TaskMessage::already_given: message_box(ui_text(UiText::already_given)); return;
        case TaskMessage::cannot_give_up: message_box(ui_text(UiText::cannot_give_up)); return;
        case TaskMessage::attempt_limit: message_box(ui_text(UiText::attempt_limit)); return;
    }
}

void message_box(std::string_view text) {
    WindowRecord* line = find_window(WindowKind::message_line);
    if (!line) return;
    clear_window(line);
    // A phrase wider than the screen is cut by the line, which never
    // reaches past the screen's edges.
    int width = std::min(text_width(line, text) + 6, machine::screen_columns);
    // Moved before the text is written, so that the text meets the new width and not that of the
    // previous message.
    move_window(line, message_row, 40 - width / 2, 1, width);
    put_text(line, "   " + std::string(text) + "   ");
    show_window(line);
}

void hide_message_line() {
    hide_window(find_window(WindowKind::message_line));
}

// Blocks until Enter, Esc or Space; other keys are read and dropped. Both lines are hidden on
// return, so callers have nothing to clean up.
void message_until_continued(std::string_view text) {
    message_box(text);
    WindowRecord* prompt = find_window(WindowKind::lesson_prompt_line);
    show_window(prompt);
    for (;;) {
        int c = machine::dos_read_char();
        if (c == '\r' || c == '\n' || c == 27 || c == ' ') break;
    }
    hide_message_line();
    hide_window(prompt);
}

}  // namespace tarvo::player
