#include "player/exercise/task_messages.h"

#include <algorithm>
#include <string>

#include "common/machine/clock.h"
#include "player/directives/put_text.h"
#include "player/directives/text_width.h"
#include "player/exercise/phrase_tables.h"
#include "player/base/ui_strings.h"
#include "player/screen/windows.h"
#include "player/base/edition.h"
#include "player/base/session_state.h"

namespace tarvo::player {

namespace {

// One row per refusal: the general edition's string and the Russian
// edition's built-in text.
struct FixedMessage {
    int code;
    int string_number;
    const char* russian_text;
};

constexpr FixedMessage fixed_messages[] = {
    {MsgCannotPass, 33, "You cannot pass this"},
    {MsgTooEarly, 31, "You haven't made enough attempts to giveup"},
    {MsgAlreadyGiven, 61, "You have given this answer already"},
    {MsgCannotGiveUp, 54, "You cannot give up on this"},
    {MsgLimit, 51, "You reached the limit on the number of attempts"},
};

std::string fixed_message_text(const FixedMessage& message) {
    if (is_russian_edition()) return message.russian_text;
    return ui_string(message.string_number);
}

// The low word of the fine timer picks the phrase.
unsigned random_slot() { return machine::tick_count() & 0xFFFFu; }

void load_phrases() {
    const SessionState& session = session_state();
    bool russian = is_russian_edition();
    load_phrase_tables(session.current_drive + session.current_directory,
                       russian ? "Correct" : ui_string(43), russian ? "Incorrect" : ui_string(44));
}

}  // namespace

void task_message(int code) {
    switch (code) {
        case MsgPraise: message_box(choose_phrase(praise_phrases(), random_slot())); return;
        case MsgCensure: message_box(choose_phrase(censure_phrases(), random_slot())); return;
        case MsgLoadPhrases: load_phrases(); return;
        default: break;
    }
    for (const FixedMessage& message : fixed_messages) {
        if (message.code == code) {
            message_box(fixed_message_text(message));
            return;
        }
    }
}

void message_box(std::string_view text) {
    WindowRecord* line = find_window(kinds::message_line);
    if (!line) return;
    clear_window(line);
    // A phrase wider than the screen is cut by the line, which never
    // reaches past the screen's edges.
    int width = std::min(text_width(line, text) + 6, 80);
    move_window(line, 23, 40 - width / 2, 1, width);
    put_text(line, "   " + std::string(text) + "   ");
    show_window(line);
}

void hide_message_line() { hide_window(find_window(kinds::message_line)); }

}  // namespace tarvo::player
